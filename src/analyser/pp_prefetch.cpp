#include "analyser/pp_prefetch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "analyser/job.h"
#include "analyser/srcext.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"
#include "support/sys.h"

namespace fen {

namespace {

constexpr int MaxJobs = 256;

using Words = std::vector<std::string>;

// One run started ahead. Its messages go to capture files until the driver
// reaches its source.
struct Job {
    Words words; // the command without its output name
    char* output;
    char* out_capture;
    char* err_capture;
    pid_t pid; // 0 once waited for
    int status;
};

struct PrefetchState {
    int cap = 0;
    std::deque<Job> jobs;
    std::string followed_path; // empty: the coming lines are unknown
    std::ifstream followed;
    std::vector<std::string> lines; // the followed file's lines read so far
    int line_number = 0;
};

PrefetchState prefetch;

// Plain memory, so that a signal handler can end the children.
volatile pid_t live_children[MaxJobs];

volatile pid_t* free_slot() {
    for (volatile pid_t& slot : live_children)
        if (slot == 0) return &slot;
    return nullptr;
}

void forget_child(pid_t pid) {
    for (volatile pid_t& slot : live_children)
        if (slot == pid) slot = 0;
}

int cap_from_environment() {
    long cores = sys_usable_cores();
    const char* text = std::getenv("FEN_PREPRO_JOBS");
    if (!text || !*text) return static_cast<int>(std::clamp(cores, 1L, long{MaxJobs}));
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end || value < 1) {
        err_print("FEN_PREPRO_JOBS is not a positive number: sources are preprocessed one at a time\n");
        return 1;
    }
    return static_cast<int>(std::min(value, long{MaxJobs}));
}

void wait_for(Job& job) {
    if (!job.pid) return;
    while (waitpid(job.pid, &job.status, 0) < 0 && errno == EINTR) {
    }
    forget_child(job.pid);
    job.pid = 0;
}

void discard(Job& job) {
    if (job.pid) kill(job.pid, SIGKILL);
    wait_for(job);
    for (char** name : {&job.output, &job.out_capture, &job.err_capture}) {
        if (*name) std::remove(*name);
        std::free(*name);
        *name = nullptr;
    }
}

bool start(Job& job, Words words) {
    job.output = path_temp_side_name();
    job.out_capture = path_temp_side_name();
    job.err_capture = path_temp_side_name();
    job.pid = 0;
    job.status = 0;
    job.words = words;
    if (!job.output || !job.out_capture || !job.err_capture) return false;
    volatile pid_t* slot = free_slot();
    if (!slot) return false;
    words.push_back(job.output);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.out_capture, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.err_capture, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int failure = sys_spawn(words, &actions, slot);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) return false;
    job.pid = *slot;
    return true;
}

std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void replay(const std::string& text, FILE* stream) {
    std::fflush(stream);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// A job that failed, or whose messages name the output it was given instead
// of the driver's, is run again in place: what it said would not be what the
// sequential run says.
bool finish(Job& job, const char* output_name, int& status) {
    wait_for(job);
    std::string out = file_text(job.out_capture);
    std::string err = file_text(job.err_capture);
    bool usable = pp_output_complete(job.status) && out.find(job.output) == std::string::npos &&
                  err.find(job.output) == std::string::npos && std::rename(job.output, output_name) == 0;
    if (usable) {
        replay(out, stdout);
        replay(err, stderr);
        status = job.status;
    }
    discard(job);
    return usable;
}

Words command_for(const std::string& source) {
    Words words = pp_full_command(source.c_str(), "").words;
    words.pop_back();
    return words;
}

// The line as the run driver splits it.
Words split_words(const std::string& line) {
    Words words;
    size_t at = line.find_first_not_of(" \t\n");
    while (at != std::string::npos) {
        size_t end = line.find_first_of(" \t\n", at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(" \t\n", end);
    }
    return words;
}

const std::string* followed_line(int number) {
    if (prefetch.followed_path.empty() || number < 1) return nullptr;
    if (!prefetch.followed.is_open()) prefetch.followed.open(prefetch.followed_path, std::ios::binary);
    std::string line;
    while (static_cast<int>(prefetch.lines.size()) < number && std::getline(prefetch.followed, line))
        prefetch.lines.push_back(line);
    if (static_cast<int>(prefetch.lines.size()) < number) return nullptr;
    return &prefetch.lines[number - 1];
}

bool source_word(const std::string& word) {
    return word.size() > 2 && word[0] != '-' && srcext_is_source(word.c_str());
}

std::vector<std::string> line_sources() {
    std::vector<std::string> sources;
    if (SList* files = analysis_job.sources.files)
        for (SListCell* cell = files->head; cell; cell = cell->next)
            sources.emplace_back(static_cast<const char*>(cell->element));
    return sources;
}

// A later line is known to build the same commands as the current one, its
// sources aside, when it differs from it only in source words.
struct LineShape {
    Words words;
    std::vector<size_t> source_at;
};

bool shape_of_current_line(LineShape& shape) {
    const std::string* line = followed_line(prefetch.line_number);
    if (!line || line->find('\0') != std::string::npos) return false;
    shape.words = split_words(*line);
    std::vector<std::string> sources;
    for (size_t i = 0; i < shape.words.size(); ++i)
        if (source_word(shape.words[i])) {
            shape.source_at.push_back(i);
            sources.push_back(shape.words[i]);
        }
    return sources == line_sources();
}

bool same_shape(const LineShape& shape, const Words& words) {
    if (words.size() != shape.words.size()) return false;
    size_t next_source = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        bool is_source_place = next_source < shape.source_at.size() && shape.source_at[next_source] == i;
        if (is_source_place) {
            ++next_source;
            if (!source_word(words[i])) return false;
        } else if (words[i] != shape.words[i]) {
            return false;
        }
    }
    return true;
}

// Hands the source words of each coming line of the current line's shape to
// take, in their order, for as long as it returns true.
template <class Take>
void later_lines_of_shape(Take take) {
    LineShape shape;
    if (!shape_of_current_line(shape)) return;
    for (int number = prefetch.line_number + 1;; ++number) {
        const std::string* line = followed_line(number);
        if (!line || line->find('\0') != std::string::npos) return;
        Words words = split_words(*line);
        if (words.empty()) continue;
        if (!same_shape(shape, words)) return;
        Words sources;
        for (size_t at : shape.source_at) sources.push_back(words[at]);
        if (!take(sources)) return;
    }
}

void add_later_lines(std::vector<std::string>& coming, size_t wanted) {
    later_lines_of_shape([&](const Words& sources) {
        coming.insert(coming.end(), sources.begin(), sources.end());
        return coming.size() < wanted;
    });
}

// Instrumenting writes copies and runs a script per source, and a cache load
// may end the line early: both stay sequential. A compile step may write what
// a later line reads, so nothing past its line is run ahead.
std::vector<std::string> coming_sources(size_t wanted) {
    std::vector<std::string> coming;
    if (job_instrument() || job_cache_load_mode()) return coming;
    std::vector<std::string> sources = line_sources();
    const char* current = analysis_job.sources.current;
    SList* files = analysis_job.sources.files;
    size_t index = 0;
    for (SListCell* cell = files ? files->head : nullptr; cell && cell->element != current; cell = cell->next) ++index;
    if (index >= sources.size()) return coming;
    coming.assign(sources.begin() + static_cast<std::ptrdiff_t>(index) + 1, sources.end());
    if (coming.size() < wanted && !job_compiler()) add_later_lines(coming, wanted);
    if (coming.size() > wanted) coming.resize(wanted);
    return coming;
}

// The jobs before the one for this command are for sources the driver did not
// preprocess (missing, loaded from cache): they are no longer needed.
bool take_job_for(const Words& words, Job& taken) {
    auto match =
        std::find_if(prefetch.jobs.begin(), prefetch.jobs.end(), [&](const Job& job) { return job.words == words; });
    if (match == prefetch.jobs.end()) {
        pp_prefetch_drop();
        return false;
    }
    while (&prefetch.jobs.front() != &*match) {
        discard(prefetch.jobs.front());
        prefetch.jobs.pop_front();
    }
    taken = prefetch.jobs.front();
    prefetch.jobs.pop_front();
    return true;
}

// Keeps the jobs that still lead the coming sources, starts the missing ones;
// with the current source's run that makes at most cap children.
void top_up() {
    std::vector<Words> coming;
    for (const std::string& source : coming_sources(static_cast<size_t>(pp_prefetch_cap() - 1)))
        coming.push_back(command_for(source));
    size_t kept = 0;
    while (kept < prefetch.jobs.size() && kept < coming.size() && prefetch.jobs[kept].words == coming[kept]) ++kept;
    while (prefetch.jobs.size() > kept) {
        discard(prefetch.jobs.back());
        prefetch.jobs.pop_back();
    }
    for (size_t i = kept; i < coming.size(); ++i) {
        Job job{};
        if (!start(job, coming[i])) {
            discard(job);
            return;
        }
        prefetch.jobs.push_back(job);
    }
}

} // namespace

int pp_prefetch_cap() {
    if (prefetch.cap == 0) prefetch.cap = cap_from_environment();
    return prefetch.cap;
}

void pp_prefetch_reset(int cap) {
    pp_prefetch_drop();
    prefetch.cap = cap;
}

void pp_prefetch_follow(const char* path, FILE* stream) {
    struct stat info;
    bool regular = path && stream && fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
    prefetch.followed.close();
    prefetch.followed.clear();
    prefetch.lines.clear();
    prefetch.followed_path = regular ? path : "";
    prefetch.line_number = 0;
}

void pp_prefetch_at_line(int line_number) {
    prefetch.line_number = line_number;
}

int pp_prefetch_run(const PpCommand& command, const char* output_name) {
    if (pp_prefetch_cap() <= 1) return sys_run(command.words);
    Words words(command.words.begin(), command.words.end() - 1);
    Job taken{};
    bool have = take_job_for(words, taken);
    top_up();
    int status = 0;
    if (have && finish(taken, output_name, status)) return status;
    return sys_run(command.words);
}

std::vector<std::string> pp_prefetch_coming_last_sources(size_t lines) {
    std::vector<std::string> last;
    if (lines == 0) return last;
    later_lines_of_shape([&](const Words& sources) {
        if (sources.empty()) return false;
        last.push_back(sources.back());
        return last.size() < lines;
    });
    return last;
}

void pp_prefetch_drop() {
    for (Job& job : prefetch.jobs) discard(job);
    prefetch.jobs.clear();
}

void pp_prefetch_kill_now() {
    for (volatile pid_t& slot : live_children) {
        pid_t pid = slot;
        if (!pid) continue;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        slot = 0;
    }
}

} // namespace fen
