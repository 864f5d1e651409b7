#include "platform/scene/asset_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/codec.h"
#include "platform/scene/template.h"

namespace ws {

namespace {

class Prefetch {
  public:
    explicit Prefetch(std::string fileName) : fileName_(std::move(fileName)) {}

    // Queues every asset named in `j`.
    void scan(const Json& j) {
        if (j.is_object()) {
            if (auto t = j.find("template"); t != j.end() && t->is_string()) add(Template::assetKind, *t);
            for (const Json& v : j) scan(v);
        } else if (j.is_array()) {
            for (const Json& v : j) scan(v);
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            const size_t colon = s.find(':');
            if (s.empty() || s[0] == '@' || colon == std::string::npos || colon == 0) return;
            const std::string kind = s.substr(0, colon);
            if (AssetLibrary::global().hasLoader(kind)) add(kind, s.substr(colon + 1));
        }
    }

    // Takes assets off the queue until it is empty and no other worker can add to it; `progress`,
    // when given, hears after each asset how much of what is known so far is made.
    void work(const std::function<void(float)>& progress = {}) {
        std::unique_lock lock(mutex_);
        float reported = 0;
        for (;;) {
            changed_.wait(lock, [&] { return !queue_.empty() || busy_ == 0; });
            if (queue_.empty()) return;
            auto [kind, name] = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            try {
                ReadContext ctx(fileName_, "");
                std::shared_ptr<void> a = AssetLibrary::global().load(kind, Json(name), ctx);
                if (kind == Template::assetKind) scan(static_cast<const Template*>(a.get())->root);
            } catch (const std::exception&) {
                // The build asks again and reports it where the file names it.
            }
            lock.lock();
            --busy_;
            ++made_;
            changed_.notify_all();
            if (progress) {
                reported = std::max(reported, float(made_) / float(seen_.size()));
                lock.unlock();
                progress(reported);
                lock.lock();
            }
        }
    }

  private:
    void add(const std::string& kind, const std::string& name) {
        std::lock_guard lock(mutex_);
        if (!seen_.insert(kind + ":" + name).second) return;
        queue_.emplace_back(kind, name);
        changed_.notify_one();
    }

    std::string fileName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> queue_;
    std::set<std::string> seen_;
    int busy_ = 0;
    size_t made_ = 0;  // assets tried, made or not
};

}  // namespace

void prefetchAssets(const Json& file, const std::string& fileName, int threads,
                    const std::function<void(float)>& progress) {
    if (threads <= 1) return;
    Prefetch p(fileName);
    p.scan(file);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        try {
            pool.emplace_back([&p] { p.work(); });
        } catch (const std::system_error&) {
            break;  // no threads here (a web build without them): fewer workers, or just this one
        }
    }
    p.work(progress);
    for (std::thread& t : pool) t.join();
    if (progress) progress(1.0f);
}

int prefetchThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

}  // namespace ws
