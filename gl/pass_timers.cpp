// PassTimers: GL_TIME_ELAPSED queries per pass, read back without stalling the frame.
#include "gl/pass_timers.h"

#include <GL/glext.h>

#include <cstdio>

#include "gl/extensions.h"
#include "platform/win32.h"

const char* const kTimedPassNames[kTimedPassCount] = {"main", "textures", "water", "coronas", "overlay"};

namespace {

// The reported pass a slot adds to.
constexpr int kPassOfSlot[kPassSlotCount] = {0, 1, 1, 2, 3, 4};

// Clock disagreement a result may have with the performance counter before it counts as
// impossible.
constexpr double kSlackMs = 1.0;

// Complete frames are kept this long behind the newest one, for the last second's average.
constexpr double kHistorySeconds = 2.0;

double NowSeconds() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart > 0 ? static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart)
                                  : 0.0;
}

}  // namespace

bool PassTimers::Available() {
    return ext::has_GL_ARB_timer_query && ext::glGenQueries && ext::glBeginQuery && ext::glEndQuery &&
           ext::glGetQueryObjectiv && ext::glGetQueryObjectui64v;
}

void PassTimers::SetEnabled(bool on) {
    on = on && Available();
    if (on && !m_enabled) {
        // Queries still out from an earlier measurement are reused unread.
        for (Slot& slot : m_slots) {
            slot.open = false;
            for (Query& query : slot.queries) query.pending = false;
        }
        m_frames.clear();
        m_folded = PassTimes{};
    }
    m_enabled = on;
}

void PassTimers::BeginFrame() {
    if (!m_enabled) return;
    for (PassTimerSlot slot : {kSlotMain, kSlotWater, kSlotCoronas, kSlotOverlay}) Collect(slot);
    ++m_frame;
    Frame frame;
    frame.index = m_frame;
    frame.start = NowSeconds();
    m_frames.push_back(frame);
    // Fold what is no longer needed for the last second into the run's sums.
    const std::size_t complete = CompleteFrames();
    std::size_t drop = 0;
    while (drop < complete && m_frames[drop].start < frame.start - kHistorySeconds) ++drop;
    for (std::size_t i = 0; i < drop; ++i) {
        if (m_frames[i].invalid) continue;
        ++m_folded.frames;
        for (int p = 0; p < kTimedPassCount; ++p) m_folded.ms[p] += m_frames[i].ms[p];
    }
    m_frames.erase(m_frames.begin(), m_frames.begin() + static_cast<std::ptrdiff_t>(drop));
}

void PassTimers::Begin(PassTimerSlot slot) {
    if (!m_enabled || m_frame == 0) return;
    Slot& s = m_slots[slot];
    if (!s.made) {
        GLuint ids[kRing] = {};
        ext::glGenQueries(kRing, ids);
        for (int i = 0; i < kRing; ++i) s.queries[i].id = ids[i];
        s.made = true;
    }
    Collect(slot);
    Query& query = s.queries[s.next];
    if (query.pending) Read(slot, query);  // the ring came round: wait for this one
    ext::glBeginQuery(GL_TIME_ELAPSED, query.id);
    query.begun = NowSeconds();
    query.frame = m_frame;
    query.pending = true;
    if (Frame* frame = FrameAt(m_frame)) ++frame->outstanding;
    s.open = true;
}

void PassTimers::End(PassTimerSlot slot) {
    Slot& s = m_slots[slot];
    if (!m_enabled || !s.open) return;
    ext::glEndQuery(GL_TIME_ELAPSED);
    s.next = (s.next + 1) % kRing;
    s.open = false;
}

void PassTimers::Collect(PassTimerSlot slot) {
    Slot& s = m_slots[slot];
    if (!s.made || s.open) return;
    // Oldest first; results come in issue order, so the first one not ready ends the walk.
    for (int i = 0; i < kRing; ++i) {
        Query& query = s.queries[(s.next + i) % kRing];
        if (!query.pending) continue;
        GLint available = 0;
        ext::glGetQueryObjectiv(query.id, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) return;
        Read(slot, query);
    }
}

void PassTimers::Read(PassTimerSlot slot, Query& query) {
    GLuint64 nanoseconds = 0;
    ext::glGetQueryObjectui64v(query.id, GL_QUERY_RESULT, &nanoseconds);
    query.pending = false;
    Frame* frame = FrameAt(query.frame);
    if (frame == nullptr) return;
    --frame->outstanding;
    // No pass takes longer than the time from its start to now. Drivers do report such figures
    // (llvmpipe for the first query of a context: the whole time since boot); the frame is then
    // left out rather than averaged in.
    const double elapsedMs = static_cast<double>(nanoseconds) / 1e6;
    if (elapsedMs > (NowSeconds() - query.begun) * 1e3 + kSlackMs) frame->invalid = true;
    frame->ms[kPassOfSlot[slot]] += elapsedMs;
}

PassTimers::Frame* PassTimers::FrameAt(int index) {
    if (m_frames.empty() || index < m_frames.front().index) return nullptr;
    const auto at = static_cast<std::size_t>(index - m_frames.front().index);
    return at < m_frames.size() ? &m_frames[at] : nullptr;
}

std::size_t PassTimers::CompleteFrames() const {
    std::size_t count = 0;
    while (count < m_frames.size() && m_frames[count].outstanding == 0 && m_frames[count].index != m_frame) ++count;
    return count;
}

PassTimes PassTimers::Average(std::size_t first, std::size_t end, const PassTimes* base) const {
    PassTimes sums = base != nullptr ? *base : PassTimes{};
    for (std::size_t i = first; i < end; ++i) {
        if (m_frames[i].invalid) continue;
        ++sums.frames;
        for (int p = 0; p < kTimedPassCount; ++p) sums.ms[p] += m_frames[i].ms[p];
    }
    if (sums.frames > 0) {
        for (double& ms : sums.ms) ms /= sums.frames;
    }
    return sums;
}

PassTimes PassTimers::LastSecond() const {
    const std::size_t complete = CompleteFrames();
    if (complete == 0) return PassTimes{};
    const double newest = m_frames[complete - 1].start;
    std::size_t first = complete - 1;
    while (first > 0 && m_frames[first - 1].start > newest - 1.0) --first;
    return Average(first, complete, nullptr);
}

PassTimes PassTimers::WholeRun() const { return Average(0, CompleteFrames(), &m_folded); }

std::string PassTimesText(const PassTimes& times) {
    if (times.frames == 0) return "ms: measuring";
    std::string text = "ms";
    for (int p = 0; p < kTimedPassCount; ++p) {
        char part[48];
        std::snprintf(part, sizeof part, " %s %.1f", kTimedPassNames[p], times.ms[p]);
        text += part;
    }
    return text;
}
