fh_fuzzer(archive_directory DEPS core_io)
