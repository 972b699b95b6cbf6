// SDL counts the users of its subsystems without a lock, and we start them from more than one
// thread (the audio device opens on a worker): every SDL_InitSubSystem / SDL_QuitSubSystem after
// the window's takes this lock.
#pragma once

#include <mutex>

namespace sp {

std::mutex& sdlSubsystemMutex();

}  // namespace sp
