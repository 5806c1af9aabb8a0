#pragma once
// Converts animations between the XML form and the binary ".anm" form. The form of each
// file follows its name: ".xml" is XML, anything else is binary.

#include <string>

// The bytes of `input` (named `inputName`) converted to the form `outputName` asks for;
// `version` (1 or 2) is the binary version written. False, with a reason, when the input
// is not a complete animation.
bool ConvertAnimation(const std::string& inputName, const std::string& input, const std::string& outputName,
                      int version, std::string& output, std::string& error);

// ConvertAnimation from one disk file into another.
bool ConvertAnimationFile(const std::string& inputPath, const std::string& outputPath, int version,
                          std::string& error);
