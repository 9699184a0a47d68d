// A renderer that dies the way a real one can: tests use it to show that the
// crash dump of a renderer sub-process reads back to the crashing line.
#ifndef CEF_STAND_IN_RUNTIME_RENDERER_CRASH_H_
#define CEF_STAND_IN_RUNTIME_RENDERER_CRASH_H_

// Writes through a null pointer: an access violation on the calling thread.
// Kept in a file of its own so that it stays a frame of its own.
void crashRenderer();

#endif  // CEF_STAND_IN_RUNTIME_RENDERER_CRASH_H_
