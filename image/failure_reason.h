// Why the last image operation on this thread failed, in a few words.
//
// A reader or operation that returns a non-zero result may first set a short reason ("truncated
// RLE data", "unsupported bit depth 30000"); LoadImageFile clears it before it calls a reader, so
// after a failed load the text belongs to that load. A caller (imgtool, a test) reads it after a
// non-zero result; after a success it may hold nothing or an older text. The text lives in a
// per-thread buffer, so readers on several threads do not mix their reasons.
#pragma once

// The last reason set on this thread, or "" when none was.
const char* ImageFailureReason();

// Sets the reason, printf-style; the text is cut at 255 bytes.
void SetImageFailureReason(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Forgets the reason (ImageFailureReason() then gives "").
void ClearImageFailureReason();
