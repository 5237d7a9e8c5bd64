#include "ManyPictures.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "BatchProgress.h"
#include "core/Error.h"
#include "effects/RowBands.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::cli {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxJobs = 256;

struct PictureJob {
    std::string input;
    std::string output;
};

int CoreCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

// The writer's extension of --to, with or without its dot.
std::string TargetExtension(const ParsedArgs& parsed) {
    const auto to = parsed.options.find("--to");
    if (to == parsed.options.end()) return "";
    std::string extension = to->second;
    if (extension.starts_with('.')) extension.erase(0, 1);
    if (!CanSavePictureExtension(extension)) throw UsageError{"cannot write pictures as ." + extension};
    return extension;
}

// Where the picture read from input goes: beside itself with --in-place,
// otherwise into the output folder under its own name, as --to says or in
// its own format, or as PNG when that format is not written.
std::string OutputPath(const fs::path& input, const fs::path& outDir, const std::string& extension, bool inPlace) {
    if (inPlace) return input.string();
    std::string chosen = extension;
    if (chosen.empty()) {
        const std::string own = input.extension().string();
        chosen = own.size() > 1 && CanSavePictureExtension(own.substr(1)) ? own.substr(1) : "png";
    }
    return (outDir / input.stem()).string() + "." + chosen;
}

// The one name a file has, whichever way it is written.
std::string Canonical(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
    return error ? path : canonical.string();
}

// Refuses, before anything is written, a command that would write two
// pictures to one file or write over an input it was not told to replace.
void CheckOutputs(const std::vector<PictureJob>& jobs, bool inPlace) {
    std::map<std::string, const PictureJob*> inputs, outputs;
    for (const PictureJob& job : jobs) inputs.emplace(Canonical(job.input), &job);
    for (const PictureJob& job : jobs) {
        const std::string output = Canonical(job.output);
        const auto [earlier, fresh] = outputs.emplace(output, &job);
        if (!fresh) {
            throw UsageError{"\"" + earlier->second->input + "\" and \"" + job.input + "\" would both be written to \"" +
                             job.output + "\""};
        }
        if (const auto input = inputs.find(output); !inPlace && input != inputs.end()) {
            throw UsageError{"\"" + job.output + "\" would overwrite the input \"" + input->second->input +
                             "\"; give --in-place to replace the inputs"};
        }
    }
}

std::vector<PictureJob> PlanJobs(const ParsedArgs& parsed, size_t leading) {
    const bool inPlace = parsed.Has("--in-place");
    const auto outDir = parsed.options.find("--out-dir");
    if (inPlace && (outDir != parsed.options.end() || parsed.Has("--to"))) {
        throw UsageError{"--in-place replaces each input: it takes neither --out-dir nor --to"};
    }
    if (parsed.positional.size() <= leading) throw UsageError{"expects at least one IN"};
    const std::string extension = TargetExtension(parsed);
    const fs::path folder = inPlace ? fs::path() : fs::path(outDir->second);
    std::vector<PictureJob> jobs;
    for (size_t i = leading; i < parsed.positional.size(); ++i) {
        const std::string& input = parsed.positional[i];
        jobs.push_back({input, OutputPath(input, folder, extension, inPlace)});
    }
    CheckOutputs(jobs, inPlace);
    if (!inPlace) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) throw Error("Cannot make the folder \"" + folder.string() + "\": " + error.message());
    }
    return jobs;
}

// The writer's settings given by --quality, --lossless and --speed.
SaveOptions SaveOptionsOf(const ParsedArgs& parsed) {
    SaveOptions options{.lossless = parsed.Has("--lossless")};
    if (parsed.Has("--quality")) {
        options.quality = IntegerOption(parsed, "--quality", 0, kLowestQuality, kHighestQuality);
    }
    if (parsed.Has("--speed")) options.speed = IntegerOption(parsed, "--speed", 0, kSlowestSpeed, kFastestSpeed);
    return options;
}

void RunJob(const PictureJob& job, const PictureWork& work, const SaveOptions& options, BatchProgress& progress) {
    try {
        SavePictureFile(job.output, work(LoadPictureFile(job.input)), options);
        progress.Succeeded();
    } catch (const UsageError& e) {
        progress.Failed(job.input, e.message);
    } catch (const std::exception& e) {
        progress.Failed(job.input, e.what());
    }
}

// Each thread takes the next file when it has written its last, so no more
// than `threads` pictures are held at once.
void RunJobs(const std::vector<PictureJob>& jobs, int threads, const PictureWork& work, const SaveOptions& options,
             BatchProgress& progress) {
    std::atomic<size_t> next = 0;
    const auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) RunJob(jobs[i], work, options, progress);
    };
    std::vector<std::jthread> others;
    for (int t = 1; t < threads; ++t) others.emplace_back(worker);
    worker();
}

int RunMany(std::string_view command, const ParsedArgs& parsed, size_t leading, const PictureWork& work) {
    const std::vector<PictureJob> jobs = PlanJobs(parsed, leading);
    const int threads = std::min(IntegerOption(parsed, "--jobs", CoreCount(), 1, kMaxJobs), int(jobs.size()));
    // Files already keep every core busy: an effect or the resampler splitting
    // each picture into bands as well would only crowd them.
    SetEffectThreads(std::max(1, CoreCount() / threads));
    const bool quiet = parsed.Has("--quiet");
    BatchProgress progress(command, jobs.size(), !quiet && isatty(STDERR_FILENO));
    RunJobs(jobs, threads, work, SaveOptionsOf(parsed), progress);
    progress.Finish(!quiet);
    return progress.FailedCount() == 0 ? 0 : 1;
}

}  // namespace

ParsedArgs ParsePictureArgs(Args args, const std::vector<std::string_view>& commandOptions,
                            const std::vector<std::string_view>& commandFlags) {
    std::vector<std::string_view> valueOptions = {"--out-dir", "--to", "--jobs", "--quality", "--speed"};
    valueOptions.insert(valueOptions.end(), commandOptions.begin(), commandOptions.end());
    std::vector<std::string_view> flags = {"--in-place", "--quiet", "--lossless"};
    flags.insert(flags.end(), commandFlags.begin(), commandFlags.end());
    return ParseArgs(args, valueOptions, flags);
}

int RunOnPictures(std::string_view command, const ParsedArgs& parsed, size_t leading, const PictureWork& work) {
    if (parsed.Has("--out-dir") || parsed.Has("--in-place")) return RunMany(command, parsed, leading, work);
    if (parsed.positional.size() != leading + 2) {
        throw UsageError{"expects IN and OUT, or inputs with --out-dir DIR or --in-place"};
    }
    if (parsed.Has("--to")) throw UsageError{"--to names the format of the files --out-dir receives"};
    const SaveOptions options = SaveOptionsOf(parsed);
    SavePictureFile(parsed.positional[leading + 1], work(LoadPictureFile(parsed.positional[leading])), options);
    return 0;
}

}  // namespace dotsmith::cli
