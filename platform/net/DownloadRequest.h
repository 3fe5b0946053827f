#pragma once
// A download running on a worker thread. The main thread polls it each frame:
// progress (0 to 1), completion, and an error text once it is done. The
// worker writes the outcome before it raises the done flag (release/acquire),
// so no lock is needed; nothing of the game runs on the worker.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/HttpTransfer.h"

namespace sniper {

class DownloadRequest {
 public:
  // What a worker body sees: where to report progress and whether to stop.
  class Worker {
   public:
    void SetProgress(float fraction);
    bool cancelled() const { return owner_.cancel_.load(std::memory_order_relaxed); }
    const std::atomic<bool>* cancelFlag() const { return &owner_.cancel_; }

   private:
    friend class DownloadRequest;
    explicit Worker(DownloadRequest& owner) : owner_(owner) {}
    DownloadRequest& owner_;
  };
  // Runs on the worker thread; returns an error text, empty on success.
  using Job = std::function<std::string(Worker&)>;

  // Starts `job` on its own thread.
  static std::unique_ptr<DownloadRequest> Run(Job job);
  // One file: `url` into `file`, continued with a range request when a
  // partial file is there and `resume` is set.
  static std::unique_ptr<DownloadRequest> GetFile(const HttpTransfer::Options& options, const std::string& file,
                                                  bool resume = true);

  // Stops the transfer and waits for the worker.
  ~DownloadRequest();
  DownloadRequest(const DownloadRequest&) = delete;
  DownloadRequest& operator=(const DownloadRequest&) = delete;

  float progress() const { return progress_.load(std::memory_order_relaxed); }
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Empty while running and after success.
  const std::string& error() const;
  bool succeeded() const { return isDone() && error().empty(); }
  // Asks the worker to stop; it ends soon with the error "cancelled".
  void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
  // Blocks until the worker is done (tests, tools).
  void Wait();

 private:
  DownloadRequest() = default;

  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::string error_;  // written by the worker before done_
  std::thread thread_;
};

}  // namespace sniper
