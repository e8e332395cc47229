// Register database benchmarks.
//
// Build: one whole catalogue (Deallocate + Allocate).
// Lookups: the routing path (crosspoint -> register/byte and back), class
// membership, display names and decoder look-ups through the facade, each
// against a reference catalogue kept in the ordered std:: containers a plain
// implementation would use, guarded by a std::recursive_mutex.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kdr7registerexpert.h"

namespace {

using RE = CKDR7RegisterExpert;

// Reference catalogue built from the facade's answers.
struct Reference {
    std::recursive_mutex lock;
    std::map<uint32_t, std::string> names;
    std::multimap<std::string, uint32_t> classes;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> inputToReg;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> regToInput;
    std::vector<uint32_t> namedRegs;

    Reference()
    {
        const std::set<uint32_t> named = RE::GetRegistersWithName("", KDR7_REGNAME_CONTAINS);
        namedRegs.assign(named.begin(), named.end());
        for (uint32_t reg : namedRegs)
            names[reg] = RE::GetDisplayName(reg);
        for (const std::string& cls : RE::GetAllRegisterClasses())
            for (uint32_t reg : RE::GetRegistersForClass(cls))
                classes.emplace(cls, reg);
        for (uint32_t id = 1; id <= 132; ++id) {
            uint32_t reg = 0, index = 0;
            if (RE::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(id), reg, index)) {
                inputToReg[id] = {reg, index};
                regToInput[{reg, index}] = id;
            }
        }
    }

    static Reference& Get()
    {
        static Reference ref;
        return ref;
    }
};

void BM_BuildCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        RE::Deallocate();
        benchmark::DoNotOptimize(RE::Allocate());
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

void BM_XptRoundTrip(benchmark::State& state)
{
    RE::Allocate();
    uint32_t id = 1;
    for (auto _ : state) {
        uint32_t reg = 0, index = 0;
        if (RE::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(id), reg, index))
            benchmark::DoNotOptimize(RE::GetInputCrosspointID(reg, index));
        id = id == 132 ? 1 : id + 1;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_XptRoundTrip);

void BM_XptRoundTripReference(benchmark::State& state)
{
    Reference& ref = Reference::Get();
    uint32_t id = 1;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> hold(ref.lock);
        auto it = ref.inputToReg.find(id);
        if (it != ref.inputToReg.end()) {
            std::lock_guard<std::recursive_mutex> hold2(ref.lock);
            benchmark::DoNotOptimize(ref.regToInput.find(it->second));
        }
        id = id == 132 ? 1 : id + 1;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_XptRoundTripReference);

void BM_IsRegisterInClass(benchmark::State& state)
{
    RE::Allocate();
    const std::vector<uint32_t>& regs = Reference::Get().namedRegs;
    const std::string cls = "kRegClass_ReadOnly";
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RE::IsRegisterInClass(regs[i], cls));
        i = (i + 97) % regs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsRegisterInClass);

void BM_IsRegisterInClassReference(benchmark::State& state)
{
    Reference& ref = Reference::Get();
    const std::string cls = "kRegClass_ReadOnly";
    size_t i = 0;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> hold(ref.lock);
        const uint32_t reg = ref.namedRegs[i];
        bool found = false;
        auto range = ref.classes.equal_range(cls);
        for (auto it = range.first; it != range.second && !found; ++it)
            found = it->second == reg;
        benchmark::DoNotOptimize(found);
        i = (i + 97) % ref.namedRegs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsRegisterInClassReference);

void BM_GetDisplayName(benchmark::State& state)
{
    RE::Allocate();
    const std::vector<uint32_t>& regs = Reference::Get().namedRegs;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RE::GetDisplayName(regs[i]));
        i = (i + 97) % regs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetDisplayName);

void BM_GetDisplayNameReference(benchmark::State& state)
{
    Reference& ref = Reference::Get();
    size_t i = 0;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> hold(ref.lock);
        benchmark::DoNotOptimize(std::string(ref.names.find(ref.namedRegs[i])->second));
        i = (i + 97) % ref.namedRegs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetDisplayNameReference);

void BM_GetRegisterDecoder(benchmark::State& state)
{
    RE::Allocate();
    const std::vector<uint32_t>& regs = Reference::Get().namedRegs;
    size_t i = 0;
    for (auto _ : state) {
        KDR7RegDecoder kind = KDR7RegDecoder::Default;
        benchmark::DoNotOptimize(RE::GetRegisterDecoder(regs[i], kind));
        i = (i + 97) % regs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetRegisterDecoder);

void BM_ExactNameSearch(benchmark::State& state)
{
    RE::Allocate();
    const std::vector<std::string> names = {"kRegGlobalControlCh2", "reg_hdmiin4_videocontrol", "Extract 3 Control",
                                            "kVRegDriverVersion"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RE::GetRegistersWithName(names[i], KDR7_REGNAME_EXACT));
        i = (i + 1) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExactNameSearch);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatio(const RatioReporter& rep, const char* label, const std::string& a, const std::string& b)
{
    auto ia = rep.times.find(a);
    auto ib = rep.times.find(b);
    if (ia == rep.times.end() || ib == rep.times.end() || ib->second <= 0)
        return;
    std::printf("%-48s %8.2f\n", label, ia->second / ib->second);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-48s %8s\n", "ratio (facade time / reference time)", "ratio");
    PrintRatio(reporter, "crosspoint round trip", "BM_XptRoundTrip", "BM_XptRoundTripReference");
    PrintRatio(reporter, "class membership", "BM_IsRegisterInClass", "BM_IsRegisterInClassReference");
    PrintRatio(reporter, "display name", "BM_GetDisplayName", "BM_GetDisplayNameReference");
    benchmark::Shutdown();
    return 0;
}
