#include "core/render/animated_texture_xml.h"

#include <cstdlib>
#include <cstring>

#include "core/base/log.h"
#include "core/io/xml_node.h"

namespace {

int AttributeInt(const TXmlNode& node, const char* name) { return std::atoi(node.GetAttribute(name).c_str()); }

bool HasAttributeText(const TXmlNode& node, const char* name) { return node.GetAttribute(name).length() > 0; }

void ReadImage(const TXmlNode& img, TAnimationRecord& record) {
  if (HasAttributeText(img, "regx")) {
    record.imageRegX = AttributeInt(img, "regx");
    record.imageRegY = AttributeInt(img, "regy");
  }
  record.imageWidth = AttributeInt(img, "w");
  record.imageHeight = AttributeInt(img, "h");
  record.imageName = img.GetAttribute("name");
  record.maskName = img.GetAttribute("mask");
}

// `previous` is the frame before this one in the document, or null for the first.
void ReadFrame(TXmlNode& node, const TAnimationFrame* previous, TAnimationFrame& frame) {
  frame.x = AttributeInt(node, "x");
  frame.y = AttributeInt(node, "y");
  frame.w = AttributeInt(node, "w");
  frame.h = AttributeInt(node, "h");
  frame.name = node.GetAttribute("name");

  const str alpha = node.GetAttribute("alpha");
  frame.alpha = alpha.length() > 0 ? static_cast<float>(std::atof(alpha.c_str())) : 1.0f;

  if (HasAttributeText(node, "regx")) {
    frame.regx = AttributeInt(node, "regx");
    frame.regy = AttributeInt(node, "regy");
  } else if (previous) {
    frame.regx = previous->regx;
    frame.regy = previous->regy;
  }

  const str xform = node.GetAttribute("xform");
  if (xform.length() > 0) {
    ParseFrameTransform(xform.c_str(), frame.xform);
  } else if (previous) {
    std::memcpy(frame.xform, previous->xform, sizeof frame.xform);
  }

  str childName;
  TXmlNode* child = nullptr;
  node.BeginChildren();
  while (node.NextChild(&childName, &child)) {
    if (childName != "anchor") continue;
    TAnimationAnchor anchor;
    anchor.name = child->GetAttribute("name");
    anchor.x = AttributeInt(*child, "x");
    anchor.y = AttributeInt(*child, "y");
    frame.anchors.push_back(anchor);
  }
}

// False when the list holds no frame.
bool ReadFrames(TXmlNode& list, TAnimationRecord& record) {
  size_t count = 0;
  for (size_t i = 0; i < list.ChildCount(); ++i) {
    if (list.ChildAt(i)->GetName() == "frame") ++count;
  }
  record.frames.clear();
  record.frames.resize(count);

  size_t filled = 0;
  for (size_t i = 0; i < list.ChildCount() && filled < count; ++i) {
    TXmlNode* node = list.ChildAt(i);
    if (node->GetName() != "frame") continue;
    ReadFrame(*node, filled > 0 ? &record.frames[filled - 1] : nullptr, record.frames[filled]);
    ++filled;
  }
  record.MeasureFrames();
  return count > 0;
}

str FormatFloat(float value) { return str::Format("%.9g", static_cast<double>(value)); }

}  // namespace

void ParseFrameTransform(const char* text, float out[6]) {
  const float identity[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  std::memcpy(out, identity, sizeof identity);
  const char* at = text;
  for (int i = 0; i < 6 && at; ++i) {
    out[i] = static_cast<float>(std::atof(at));
    at = *at ? std::strchr(at + 1, ' ') : nullptr;
    if (at) ++at;
  }
}

bool ReadAnimationXml(const str& fileName, TAnimationRecord& record) {
  TXmlNode document;
  document.LoadFile(fileName.c_str());
  TXmlNode* sequence = document.FindChild("sequence");
  if (!sequence) {
    DebugLog("Animation %s does not contain a sequence node", record.path.c_str());
    return false;
  }
  bool complete = true;
  record.name = sequence->GetAttribute("name");
  record.source = sequence->GetAttribute("source");

  if (TXmlNode* img = sequence->FindChild("img")) {
    ReadImage(*img, record);
  } else {
    DebugLog("Animation %s does not contain an img node", record.path.c_str());
    complete = false;
  }

  if (TXmlNode* list = sequence->FindChild("framelist")) {
    if (!ReadFrames(*list, record)) {
      DebugLog("Animation %s does not contain any frames!", record.path.c_str());
      complete = false;
    }
  } else {
    DebugLog("Animation %s does not contain a framelist node", record.path.c_str());
    complete = false;
  }

  if (TXmlNode* script = sequence->FindChild("script")) {
    record.script = script->GetAttribute("luascript");
    if (record.script.length() == 0) record.script = script->GetText();
  } else {
    record.script = GenerateDefaultScript(record.FrameCount());
  }
  return complete;
}

str WriteAnimationXml(const TAnimationRecord& record) {
  TXmlNode sequence("sequence");
  sequence.SetAttribute("name", record.name.c_str());
  sequence.SetAttribute("source", record.source.c_str());

  TXmlNode* img = sequence.AddChild("img");
  img->SetAttributeInt("regx", record.imageRegX);
  img->SetAttributeInt("regy", record.imageRegY);
  img->SetAttributeInt("w", record.imageWidth);
  img->SetAttributeInt("h", record.imageHeight);
  img->SetAttribute("name", record.imageName.c_str());
  if (record.maskName.length() > 0) img->SetAttribute("mask", record.maskName.c_str());

  TXmlNode* list = sequence.AddChild("framelist");
  for (const TAnimationFrame& frame : record.frames) {
    TXmlNode* node = list->AddChild("frame");
    node->SetAttribute("name", frame.name.c_str());
    node->SetAttributeInt("x", frame.x);
    node->SetAttributeInt("y", frame.y);
    node->SetAttributeInt("w", frame.w);
    node->SetAttributeInt("h", frame.h);
    // Every frame states its own registration, transform and alpha, so that nothing is
    // inherited from the frame before it on reading.
    node->SetAttributeInt("regx", frame.regx);
    node->SetAttributeInt("regy", frame.regy);
    node->SetAttribute("alpha", FormatFloat(frame.alpha).c_str());
    str xform;
    for (int i = 0; i < 6; ++i) xform += (i ? " " : "") + FormatFloat(frame.xform[i]);
    node->SetAttribute("xform", xform.c_str());
    for (const TAnimationAnchor& anchor : frame.anchors) {
      TXmlNode* child = node->AddChild("anchor");
      child->SetAttribute("name", anchor.name.c_str());
      child->SetAttributeInt("x", anchor.x);
      child->SetAttributeInt("y", anchor.y);
    }
  }

  sequence.AddChild("script")->SetAttribute("luascript", record.script.c_str());
  return sequence.ToString();
}
