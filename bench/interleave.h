#pragma once

// Interleaved timing: every case runs once per round, in a turning order, so that a
// slow moment of the machine falls on all of them alike; each case reports its median.
//
//     Interleaved t;
//     t.add("goods list", [&](Stopwatch& sw) { sw.start(); open(); sw.stop(); close(); });
//     t.add("bare select", [&](Stopwatch&) { readAll(); });   // timed whole when it never starts
//     t.run(15);
//     t.median("goods list");   // milliseconds

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Stopwatch {
public:
    void start()
    {
        started_ = true;
        timer_.start();
    }
    void stop() { elapsed_ += timer_.nsecsElapsed(); }
    bool used() const { return started_; }
    double ms() const { return double(elapsed_) / 1e6; }

private:
    QElapsedTimer timer_;
    qint64 elapsed_ = 0;
    bool started_ = false;
};

class Interleaved {
public:
    using Case = std::function<void(Stopwatch&)>;

    void add(const std::string& name, Case run)
    {
        order_.push_back(name);
        cases_[name] = std::move(run);
    }

    // Runs `rounds` rounds after `warmup` untimed ones.
    void run(int rounds, int warmup = 1)
    {
        for (int r = -warmup; r < rounds; ++r) {
            const size_t n = order_.size();
            for (size_t i = 0; i < n; ++i) {
                const std::string& name = order_[(i + size_t(r + warmup)) % n];
                Stopwatch sw;
                QElapsedTimer whole;
                whole.start();
                cases_[name](sw);
                const double ms = sw.used() ? sw.ms() : double(whole.nsecsElapsed()) / 1e6;
                if (r >= 0)
                    samples_[name].push_back(ms);
            }
        }
    }

    double median(const std::string& name) const
    {
        auto it = samples_.find(name);
        if (it == samples_.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    int count(const std::string& name) const
    {
        auto it = samples_.find(name);
        return it == samples_.end() ? 0 : int(it->second.size());
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, Case> cases_;
    std::map<std::string, std::vector<double>> samples_;
};
