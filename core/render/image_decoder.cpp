#include "core/render/image_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "core/base/log.h"
#include "core/io/file.h"

// Both libraries report fatal errors by longjmp back to the decoder. Everything that must
// survive the jump lives in a job record reached through a pointer, so no local variable
// of the function that called setjmp changes after it.

uint32_t DecodedSide(uint32_t width, uint32_t height) {
  const uint32_t larger = width > height ? width : height;
  uint32_t side = 1;
  while (side < larger && side < 0x80000000u) side <<= 1;
  return side;
}

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The most libpng may allocate at once: a chunk's data, a decompressed text or colour
// profile, a row. The pixels themselves are ours (AllocatePixels) and bounded by
// kMaxDecodedSide. libpng only warns about a chunk longer than its own limit and then
// allocates it anyway, so the limit is kept by its allocator as well.
constexpr size_t kMaxPngAllocation = size_t{8} << 20;
// Chunks of a kind the decoder does not read that libpng keeps at most.
constexpr png_uint_32 kMaxPngKeptChunks = 8;

bool SizeAcceptable(const str& fileName, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) {
    DebugLog("Image %s refused: %ux%u pixels is not a size we can hold", fileName.c_str(), width, height);
    return false;
  }
  return true;
}

uint32_t* AllocatePixels(uint32_t side) {
  return static_cast<uint32_t*>(std::calloc(static_cast<size_t>(side) * side, 4));
}

// PNG -------------------------------------------------------------------------------------

struct PngJob {
  const str* fileName = nullptr;
  TFile* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint32_t* pixels = nullptr;
  png_bytep* rows = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool hasAlpha = false;
  bool logged = false;         // the failure has its log line already
  bool refusedMemory = false;  // libpng asked for more than kMaxPngAllocation
};

png_voidp PngAllocate(png_structp png, png_alloc_size_t size) {
  if (size > kMaxPngAllocation) {
    PngJob* job = static_cast<PngJob*>(png_get_mem_ptr(png));
    if (!job->logged) {
      DebugLog("PNG reader: %s refused: it asks for %zu bytes at once, more than a picture of ours needs",
               job->fileName->c_str(), static_cast<size_t>(size));
    }
    job->logged = true;
    job->refusedMemory = true;
    return nullptr;  // libpng skips the chunk or fails; the decode fails either way
  }
  return std::malloc(size);
}

void PngFree(png_structp, png_voidp memory) { std::free(memory); }

void PngRead(png_structp png, png_bytep data, png_size_t length) {
  TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (file->Read(data, length) != length) png_error(png, "Read Error");
}

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  PngJob* job = static_cast<PngJob*>(png_get_error_ptr(png));
  if (!job->logged) DebugLog("PNG reader: %s in %s", message, job->fileName->c_str());
  job->logged = true;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ReadPngBody(PngJob* job) {
  png_structp png = job->png;
  png_infop info = job->info;
  png_set_read_fn(png, job->file, PngRead);
  png_set_sig_bytes(png, 8);
  png_set_chunk_malloc_max(png, kMaxPngAllocation);
  // Texts and colour profiles are never shown, but libpng would inflate and keep every one of
  // them: a small file of many compressed texts would hold hundreds of megabytes at once.
  static const png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, 4);
  png_set_chunk_cache_max(png, kMaxPngKeptChunks);
  png_read_info(png, info);
  if (job->refusedMemory) png_error(png, "chunk too large");

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (!SizeAcceptable(*job->fileName, width, height)) {
    job->logged = true;
    png_error(png, "size");
  }

  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  png_read_update_info(png, info);

  const int alphaType = colorType == PNG_COLOR_TYPE_PALETTE ? png_get_color_type(png, info) : colorType;
  job->hasAlpha = (alphaType & PNG_COLOR_MASK_ALPHA) != 0;
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row size");

  job->width = width;
  job->height = height;
  job->side = DecodedSide(width, height);
  job->pixels = AllocatePixels(job->side);
  job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!job->pixels || !job->rows) png_error(png, "PNG reader: out of memory");
  for (uint32_t r = 0; r < height; ++r)
    job->rows[r] = reinterpret_cast<png_bytep>(job->pixels + static_cast<size_t>(r) * job->side);
  png_read_image(png, job->rows);
  png_read_end(png, nullptr);
  if (job->refusedMemory) png_error(png, "chunk too large");
}

bool RunPngJob(PngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  ReadPngBody(job);
  return true;
}

// JPEG ------------------------------------------------------------------------------------

constexpr size_t kJpegBufferSize = 4096;

// A picture of several scans keeps all of its coefficients until the last scan: two bytes
// for each pixel of each colour plane, three planes at most (we decode grey or colour only).
// The library may use that for the largest picture we accept, and 16 MB more for its rows
// and tables; a baseline picture needs little of it.
constexpr long kJpegMemoryLimit = static_cast<long>(kMaxDecodedSide) * kMaxDecodedSide * 3 * 2 + (16L << 20);

// Each scan of a progressive picture passes over the whole picture again. Encoders write about
// ten; a file of thousands of tiny scans would keep the main thread decoding for seconds.
constexpr int kMaxJpegScans = 64;

struct JpegSource {
  jpeg_source_mgr pub;
  TFile* file;
  JOCTET* buffer;
  bool started;
};

struct JpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
  const str* fileName;
};

void JpegInit(j_decompress_ptr cinfo) { reinterpret_cast<JpegSource*>(cinfo->src)->started = false; }

boolean JpegFill(j_decompress_ptr cinfo) {
  JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
  size_t count = src->file->Read(src->buffer, kJpegBufferSize);
  if (count == 0) {
    if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // An end-of-image marker lets a truncated picture finish decoding.
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    count = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = count;
  src->started = true;
  return TRUE;
}

void JpegSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    JpegFill(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegTerm(j_decompress_ptr) {}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  DebugLog("JPEG reader: %s in %s", message, error->fileName->c_str());
  longjmp(error->jump, 1);
}

void JpegOutput(j_common_ptr cinfo) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  DebugLog("JPEG reader: %s in %s", message, error->fileName->c_str());
}

// Gives up on a file the library could read but that we do not take, with one log line.
[[noreturn]] void RefuseJpeg(j_common_ptr cinfo, const char* reason) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  DebugLog("JPEG reader: %s refused: %s", error->fileName->c_str(), reason);
  longjmp(error->jump, 1);
}

// Called by the library while it reads the scans, before each row of blocks or marker.
void JpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
  char reason[80];
  std::snprintf(reason, sizeof reason, "it has more than %d scans, far more than a picture needs", kMaxJpegScans);
  RefuseJpeg(cinfo, reason);
}

struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegError error;
  jpeg_progress_mgr progress;
  TFile* file = nullptr;
  uint32_t* pixels = nullptr;
  JSAMPLE* line = nullptr;
  uint32_t width = 0, height = 0, side = 0;
};

void ReadJpegBody(JpegJob* job) {
  j_decompress_ptr cinfo = &job->cinfo;
  cinfo->mem->max_memory_to_use = kJpegMemoryLimit;
  job->progress.progress_monitor = JpegProgress;
  cinfo->progress = &job->progress;
  JpegSource* src = static_cast<JpegSource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
  src->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBufferSize));
  src->file = job->file;
  src->started = false;
  src->pub.init_source = JpegInit;
  src->pub.fill_input_buffer = JpegFill;
  src->pub.skip_input_data = JpegSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = JpegTerm;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;

  jpeg_read_header(cinfo, TRUE);
  if (!SizeAcceptable(*job->error.fileName, cinfo->image_width, cinfo->image_height))
    ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, kMaxDecodedSide);
  // Arithmetic coding adapts to what it codes: a block that changes nothing costs a small
  // fraction of a bit, so a file of a thousand bytes holds sixty scans over the largest
  // picture, more than a second of decoding. No encoder we use writes it.
  if (cinfo->arith_code) RefuseJpeg(reinterpret_cast<j_common_ptr>(cinfo), "it is arithmetic-coded, which we do not read");
  // Grey pictures stay grey and are widened below.
  if (cinfo->jpeg_color_space != JCS_GRAYSCALE) cinfo->out_color_space = JCS_RGB;
  job->width = cinfo->image_width;
  job->height = cinfo->image_height;
  job->side = DecodedSide(job->width, job->height);
  job->pixels = AllocatePixels(job->side);
  if (!job->pixels) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  jpeg_start_decompress(cinfo);
  const int components = cinfo->output_components;
  if ((components != 1 && components != 3) || cinfo->output_width > job->side) ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
  job->line = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(cinfo->output_width) * components));
  if (!job->line) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    const uint32_t row = cinfo->output_scanline;
    JSAMPROW lines[1] = {job->line};
    if (jpeg_read_scanlines(cinfo, lines, 1) != 1) break;
    if (row >= job->side) continue;
    uint32_t* out = job->pixels + static_cast<size_t>(row) * job->side;
    const JSAMPLE* in = job->line;
    for (uint32_t x = 0; x < cinfo->output_width; ++x, in += components) {
      const uint32_t r = in[0], g = in[components == 3 ? 1 : 0], b = in[components == 3 ? 2 : 0];
      out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(cinfo);
}

bool RunJpegJob(JpegJob* job) {
  if (setjmp(job->error.jump)) return false;
  ReadJpegBody(job);
  return true;
}

}  // namespace

bool DecodePng(const str& fileName, uint32_t** pixels, uint32_t* width, uint32_t* height, uint32_t* side,
               bool* hasAlpha) {
  *pixels = nullptr;
  TFile file;
  if (!file.Open(fileName, kFileReadBinary)) return false;
  uint8_t signature[8] = {};
  if (file.Read(signature, 8) != 8 || std::memcmp(signature, kPngSignature, 8) != 0) {
    DebugLog("PNG reader: %s is not a PNG file", fileName.c_str());
    return false;
  }

  PngJob job;
  job.fileName = &fileName;
  job.file = &file;
  job.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &job, PngError, PngWarning, &job, PngAllocate, PngFree);
  if (!job.png) return false;
  job.info = png_create_info_struct(job.png);
  const bool ok = job.info != nullptr && RunPngJob(&job);
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  std::free(job.rows);
  if (!ok) {
    std::free(job.pixels);
    return false;
  }
  *pixels = job.pixels;
  *width = job.width;
  *height = job.height;
  *side = job.side;
  *hasAlpha = job.hasAlpha;
  return true;
}

bool DecodeJpeg(const str& fileName, uint32_t** pixels, uint32_t* width, uint32_t* height, uint32_t* side) {
  *pixels = nullptr;
  TFile file;
  if (!file.Open(fileName, kFileReadBinary)) return false;

  JpegJob* job = new JpegJob();
  job->file = &file;
  job->error.fileName = &fileName;
  job->cinfo.err = jpeg_std_error(&job->error.pub);
  job->error.pub.error_exit = JpegErrorExit;
  job->error.pub.output_message = JpegOutput;
  jpeg_create_decompress(&job->cinfo);
  const bool ok = RunJpegJob(job);
  jpeg_destroy_decompress(&job->cinfo);
  std::free(job->line);
  if (ok) {
    *pixels = job->pixels;
    *width = job->width;
    *height = job->height;
    *side = job->side;
  } else {
    std::free(job->pixels);
  }
  delete job;
  return ok;
}

void ReleasePngPixels(uint32_t* pixels) { std::free(pixels); }
void ReleaseJpegPixels(uint32_t* pixels) { std::free(pixels); }
