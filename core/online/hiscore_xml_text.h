#pragma once
// Text that crosses to and from the hiscore service inside XML. The service reads and writes
// XML as a standard reader does: a character reference ("&#233;") names a character. The
// engine's own XML writer and reader treat a reference as one byte, which is right for the
// files the engine keeps but not for text that the service compares or shows: so the
// payloads and the replies pass through these two on their way.

#include <string>

// Runs of byte references ("&#195;&#169;") that spell UTF-8 characters become one reference
// per character ("&#233;"); a byte that starts no character keeps its own reference.
std::string ReferenceCharactersNotBytes(const std::string& xml);

// Decimal and hexadecimal references to characters from U+0080 up become the characters'
// UTF-8 bytes; those below become decimal references for the XML reader, which keeps them
// text. A reference to no character (zero, a surrogate, past U+10FFFF) becomes U+FFFD, and an
// "&#" that starts no reference is escaped, so it shows as written.
std::string ResolveCharacterReferences(const std::string& xml);
