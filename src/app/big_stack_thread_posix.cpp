// POSIX: a joinable pthread with an explicit stack size and a name.
#include <pthread.h>

#include <string>

#include "app/big_stack_thread.hpp"

namespace korrin {

namespace {

struct Job {
  const std::function<void()>* work;
  std::string name;
};

void* run_job(void* p) {
  auto* job = static_cast<Job*>(p);
  pthread_setname_np(pthread_self(), job->name.substr(0, 15).c_str());
  (*job->work)();
  return nullptr;
}

}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, const char* name, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  Job job{&work, name};
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                       pthread_create(&thread, &attributes, run_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) return false;
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace korrin
