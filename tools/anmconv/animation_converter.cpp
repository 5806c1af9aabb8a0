#include "tools/anmconv/animation_converter.h"

#include <fstream>
#include <iterator>

#include "core/render/animated_texture_record.h"
#include "core/render/animated_texture_xml.h"
#include "core/render/anm_file.h"
#include "core/io/file_names.h"

namespace {

bool IsXmlName(const std::string& name) {
  str lowered(name.c_str());
  lowered.ToLower();
  return lowered.Find(".xml") >= 0;
}

// The XML reader reads by logical name: the bytes are lent to it as a memory file.
bool ReadXml(const std::string& bytes, TAnimationRecord& record) {
  static const char kEmpty = 0;
  const char* kName = "anmconv-input.xml";
  RegisterMemoryFile(kName, bytes.empty() ? &kEmpty : bytes.data(), static_cast<uint32_t>(bytes.size()));
  const bool read = ReadAnimationXml(kName, record);
  RegisterMemoryFile(kName, nullptr, 0);
  return read;
}

}  // namespace

bool ConvertAnimation(const std::string& inputName, const std::string& input, const std::string& outputName,
                      int version, std::string& output, std::string& error) {
  if (version != 1 && version != 2) {
    error = "the binary version must be 1 or 2";
    return false;
  }
  TAnimationRecord record;
  record.path = inputName.c_str();
  const bool read = IsXmlName(inputName) ? ReadXml(input, record)
                                         : ParseAnm(input.data(), input.size(), inputName.c_str(), record);
  if (!read) {
    error = inputName + " is not a complete animation (a sequence with an img, a framelist and frames)";
    return false;
  }
  output = IsXmlName(outputName) ? std::string(WriteAnimationXml(record).c_str()) : EncodeAnm(record, version, true);
  return true;
}

bool ConvertAnimationFile(const std::string& inputPath, const std::string& outputPath, int version,
                          std::string& error) {
  std::ifstream in(inputPath, std::ios::binary);
  if (!in) {
    error = "cannot read " + inputPath;
    return false;
  }
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string output;
  if (!ConvertAnimation(inputPath, input, outputPath, version, output, error)) return false;
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(output.data(), static_cast<std::streamsize>(output.size()));
  if (!out.flush()) {
    error = "cannot write " + outputPath;
    return false;
  }
  return true;
}
