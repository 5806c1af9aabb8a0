#pragma once
// The XML animation form (plain or "ZXML"-packed):
//
//   <sequence name=".." source="..">
//     <img regx=".." regy=".." w=".." h=".." name="sheet.png" mask="sheet_mask.png"/>
//     <framelist>
//       <frame name=".." x=".." y=".." w=".." h=".." regx=".." regy=".." alpha="0.5"
//              xform="a b c d e f">
//         <anchor name=".." x=".." y=".."/>
//       </frame>
//     </framelist>
//     <script luascript="..">or the script as the element's text</script>
//   </sequence>
//
// A frame without "regx" takes the registration point of the frame before it, and one
// without "xform" the transform of the frame before it.

#include "core/render/animated_texture_record.h"
#include "core/base/str.h"

// Reads the file (by logical name) into the record. A missing part is logged as
// "Animation <record.path> does not contain ..." and makes the answer false, but what
// could be read is kept.
bool ReadAnimationXml(const str& fileName, TAnimationRecord& record);

// The record as an XML document that ReadAnimationXml reads back to the same record
// (the script goes into "luascript", which keeps its line breaks).
str WriteAnimationXml(const TAnimationRecord& record);

// Reads an "xform" text into six values: each number starts after the next space. Values
// the text does not give are those of the identity transform.
void ParseFrameTransform(const char* text, float out[6]);
