fh_fuzzer(archive_directory DEPS core_io)
fh_fuzzer(str DEPS core_base)
fh_fuzzer(crypt DEPS core_io)
