/*
 * Launches one child process per seed, keeps up to a set number running, and collects each child's
 * records and exit state. RunSeeds lays out a scratch directory and a Child per seed, then
 * alternates between filling free slots through Spawn and reaping whichever child ends first.
 * Results go by the child's index, so the order of finishing doesn't matter. Output passes through
 * files, which have to be relayed before the scratch directory is removed.
 */
#include "app/SeedRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <thread>

extern char** environ;

namespace velmora {

namespace {

struct Child {
    // The position in both children and runs, which are filled together, so a reaped child finds
    // its result slot.
    size_t Index = 0;
    uint64_t Seed = 0;
    std::filesystem::path Records, Output, Errors;
};

// A private scratch directory (only this user may enter it).
std::filesystem::path MakeScratch(std::ostream& err) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-seeds-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy. An empty
    // path returned from here means failure.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        err << "velmora: cannot make a scratch directory: " << std::strerror(errno) << "\n";
        return {};
    }
    return buffer.data();
}

pid_t Spawn(const SeedRunSettings& settings, const Child& child, const std::filesystem::path& dataDir,
            std::ostream& err) {
    std::vector<std::string> args = {settings.Program.string(),
                                     "--headless",
                                     "--autoplay",
                                     "--stages",
                                     std::to_string(settings.Stages),
                                     "--seed",
                                     std::to_string(child.Seed),
                                     "--data-dir",
                                     dataDir.string(),
                                     "--stage-records",
                                     child.Records.string()};
    // A negative limit leaves the option out; zero is still passed on.
    if (settings.PlayHours >= 0.0) {
        args.push_back("--play-hours");
        args.push_back(std::to_string(settings.PlayHours));
    }
    if (settings.Log) args.push_back("--log");
    if (!settings.Input.empty()) {
        args.push_back("--input");
        args.push_back(settings.Input);
    }
    // These pointers reach into the strings of args, so args must not grow or change from here
    // until posix_spawn returns. The null entry ends the list.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Children run at the same time, so each gets an empty stdin and its own output files;
    // otherwise their lines would mix.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, child.Output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, child.Errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message uses that result and not errno.
    int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        err << "velmora: cannot start seed " << child.Seed << ": " << std::strerror(error) << "\n";
        return -1;
    }
    return pid;
}

void Relay(const std::filesystem::path& file, uint64_t seed, std::ostream& to) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        to << "seed " << seed << ": " << line << "\n";
}

}  // namespace

std::vector<SeedRun> RunSeeds(const SeedRunSettings& settings, std::ostream& out, std::ostream& err) {
    std::vector<SeedRun> runs;
    std::filesystem::path scratch = MakeScratch(err);
    if (scratch.empty()) return runs;
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps the loop
    // below able to start a child.
    int jobs = settings.Jobs > 0 ? settings.Jobs
                                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<Child> children;
    for (int i = 0; i < settings.Seeds; ++i) {
        Child child;
        child.Index = static_cast<size_t>(i);
        child.Seed = settings.FirstSeed + static_cast<uint64_t>(i);
        std::string name = "seed-" + std::to_string(child.Seed);
        child.Records = scratch / (name + ".tsv");
        child.Output = scratch / (name + ".out");
        child.Errors = scratch / (name + ".err");
        children.push_back(child);
        // Starts as incomplete, so a seed whose process can't be started still comes back as
        // failed.
        runs.push_back(SeedRun{child.Seed, {}, false});
    }

    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < children.size() || !running.empty()) {
        // With 5 seeds and 2 jobs, seeds one and two start at once and the third waits until
        // either is reaped.
        while (next < children.size() && static_cast<int>(running.size()) < jobs) {
            const Child& child = children[next];
            std::filesystem::path dataDir =
                (settings.DataDir.empty() ? scratch / "profiles" : settings.DataDir) /
                ("seed-" + std::to_string(child.Seed));
            std::error_code ignored;
            std::filesystem::create_directories(dataDir, ignored);
            pid_t pid = Spawn(settings, child, dataDir, err);
            if (pid > 0) running[pid] = next;
            // Moves on even after a failed start, so that seed isn't retried.
            ++next;
        }
        // Nothing runs and no seed is left to start, so there is nothing to wait for.
        if (running.empty()) break;
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto found = running.find(done);
        // Waiting on -1 can also reap a child that wasn't started here; it has no entry and is
        // passed over.
        if (found == running.end()) continue;
        const Child& child = children[found->second];
        running.erase(found);
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        SeedRun& run = runs[child.Index];
        run.Complete = ok;
        std::ifstream records(child.Records);
        // Read for failed runs too, so the stages written before the failure are kept.
        run.Records = ReadStageRecords(records);
        if (!ok) {
            err << "velmora: seed " << child.Seed << " failed ("
                << (WIFEXITED(status)
                        ? "exit " + std::to_string(WEXITSTATUS(status))
                        : "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0))
                << ")\n";
            // Error output is relayed for failed seeds alone, as soon as they are reaped.
            Relay(child.Errors, child.Seed, err);
        }
    }
    for (const Child& child : children)
        Relay(child.Output, child.Seed, out);
    out.flush();
    std::error_code ignored;
    // Takes the fresh profiles along; those under a given DataDir stay.
    std::filesystem::remove_all(scratch, ignored);
    return runs;
}

}  // namespace velmora
