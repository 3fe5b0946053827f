/*
 * Runs a job on its own thread and publishes its outcome through atomics that the owner polls. Run
 * starts the thread, and GetFile is a ready-made job around HttpTransfer::ToFile. Cancelling only
 * raises a flag that the job has to watch.
 */
#include "platform/net/DownloadRequest.h"

#include <algorithm>

namespace sniper {

namespace {
// error() returns a reference, so it needs a lasting empty string to hand out while the worker may
// still be writing error_.
const std::string kNoError;
}

void DownloadRequest::Worker::SetProgress(float fraction) {
  owner_.progress_.store(std::clamp(fraction, 0.0f, 1.0f), std::memory_order_relaxed);
}

std::unique_ptr<DownloadRequest> DownloadRequest::Run(Job job) {
  std::unique_ptr<DownloadRequest> request(new DownloadRequest());
  DownloadRequest* self = request.get();
  // An exception leaving a thread function would end the program, so both handlers turn it into an
  // error text.
  self->thread_ = std::thread([self, job = std::move(job)] {
    Worker worker(*self);
    std::string error;
    try {
      error = job(worker);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "unexpected failure";
    }
    if (error.empty()) self->progress_.store(1.0f, std::memory_order_relaxed);
    self->error_ = std::move(error);
    self->done_.store(true, std::memory_order_release);
  });
  return request;
}

std::unique_ptr<DownloadRequest> DownloadRequest::GetFile(const HttpTransfer::Options& options,
                                                          const std::string& file, bool resume) {
  return Run([options, file, resume](Worker& worker) {
    HttpTransfer::Options o = options;
    o.cancel = worker.cancelFlag();
    HttpTransferResult r = HttpTransfer::ToFile(o, file, resume, [&worker](int64_t done, int64_t total) {
      if (total > 0) worker.SetProgress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
      return true;
    });
    return r.ok ? std::string() : r.error;
  });
}

// The thread holds a plain pointer to this object, so it has to be joined before the members go
// away.
DownloadRequest::~DownloadRequest() {
  Cancel();
  Wait();
}

void DownloadRequest::Wait() {
  if (thread_.joinable()) thread_.join();
}

const std::string& DownloadRequest::error() const { return isDone() ? error_ : kNoError; }

}  // namespace sniper
