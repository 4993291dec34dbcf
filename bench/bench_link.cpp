// The link's costs: one change-detection poll with nothing changed (time and
// heap allocations), and the connect-time reads and a whole-machine download
// against the in-process simulated processor without latency, as a ratio to
// the floor the protocol sets (one 5 ms pause per request).
#include "BufDataProce.h"
#include "DataCommunication.h"
#include "LinkState.h"
#include "LoopbackTransport.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "RequestQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> s_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {
using namespace vqd;
using Clock = std::chrono::steady_clock;
constexpr double CyclePauseSeconds = 0.005;

void BM_PollNothingChanged(benchmark::State& state)
{
    ParameterImage image;
    image.initialise();
    image.commitSystem();
    image.commitGroup0();
    PendingOperations pending;
    BufDataProce relay(image, pending);
    long polls = 0;
    const long before = s_allocations.load();
    for (auto _ : state) {
        relay.poll();
        ++polls;
    }
    state.counters["allocs_per_poll"] = double(s_allocations.load() - before) / double(polls);
}
BENCHMARK(BM_PollNothingChanged);

// A tool's link to a processor in the same process, connected and idle.
struct Link
{
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    LinkState state{transport};
    RequestQueue queue;
    DataCommunication* comm = nullptr;
    std::atomic<bool> readsStarted{false};
    std::atomic<bool> readsDone{false};
    Clock::time_point readsFrom, readsTo, lastAck;
    std::atomic<int> lastProgress{0};

    Link()
    {
        image.initialise();
        state.connect();
        state.setConnected(true);
        comm = new DataCommunication(image, pending, state, queue);
        // Direct: the time is taken on the communication thread as the reply arrives.
        QObject::connect(
            comm, &DataCommunication::showProcessBar, comm,
            [this] {
                readsFrom = Clock::now();
                readsStarted = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            comm, &DataCommunication::reDataOver, comm,
            [this] {
                readsTo = Clock::now();
                readsDone = true;
                wake();
            },
            Qt::DirectConnection);
        QObject::connect(
            comm, &DataCommunication::submitPersent, comm,
            [this](int value) {
                lastAck = Clock::now();
                lastProgress = value;
                wake();
            },
            Qt::DirectConnection);
        if (qEnvironmentVariableIsSet("VQD_BENCH_TRACE"))
            transport.processor().setRequestHook([t0 = Clock::now()](const QByteArray& f) {
                fprintf(stderr, "%8.3f %s\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                        f.toHex().left(24).constData());
            });
        comm->queueRead(frame::SystemClass, sysid::Version, 0, 0);
        comm->start();
        waitFor([this] { return readsDone.load(); });
    }
    ~Link()
    {
        comm->stop();
        state.close();
        delete comm;
    }

    // The flags are set on the communication thread, which posts this so
    // that a waiting GUI thread looks at them again.
    static void wake()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }

    // Sleeps between events: a waiter that spins takes one of the machine's
    // cores from the link thread it measures. The GUI thread must keep taking
    // events, as the relay's polls wait for its slots.
    template <typename Done> static void waitFor(Done done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
};

void BM_ConnectReads(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        Link link;
        const double seconds = std::chrono::duration<double>(link.readsTo - link.readsFrom).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ratio_to_floor"] = total / (double(state.iterations()) * 26 * CyclePauseSeconds);
}
BENCHMARK(BM_ConnectReads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeMachineDownload(benchmark::State& state)
{
    Link link;
    double total = 0;
    for (auto _ : state) {
        link.lastProgress = 0;
        link.pending.wholeMachineDownload = true;
        const Clock::time_point from = Clock::now();
        link.comm->DownPresetFile();
        Link::waitFor([&] { return link.lastProgress.load() == 98; });
        const double seconds = std::chrono::duration<double>(link.lastAck - from).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ratio_to_floor"] = total / (double(state.iterations()) * 98 * CyclePauseSeconds);
}
BENCHMARK(BM_WholeMachineDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
