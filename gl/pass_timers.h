// PassTimers: how long the driver spends on each pass of a frame, through GL_ARB_timer_query.
//
// Each pass is bracketed by Begin and End of its slot; a slot is a GL_TIME_ELAPSED query pair
// ring in the context current at its first Begin, and must stay in that context (query objects
// are not shared): the render-texture passes time inside their pbuffers, one slot each. Results
// are read without waiting, when the driver has them, at the next BeginFrame (the window's slots)
// or the slot's next Begin; a query is waited for only when its ring comes round to it unread.
//
// Figures are milliseconds per frame: a pass that did not run in a frame counts as 0 there, and
// the two render-texture slots add up to one pass. A frame counts once every query it issued has
// its result, and not at all when one result is longer than the wall time since its pass began.
//
// While disabled (the default) nothing touches GL. Enabling needs the extension and its entry
// points (Available) and starts a new measurement.
#pragma once

#include <GL/gl.h>

#include <deque>
#include <string>

enum PassTimerSlot {
    kSlotMain,        // the camera's side of the water, in the window
    kSlotRefraction,  // the refraction render texture, in its pbuffer
    kSlotReflection,  // the reflection render texture, in its pbuffer
    kSlotWater,
    kSlotCoronas,
    kSlotOverlay,
    kPassSlotCount
};

// The passes reported: main, render textures, water, coronas, overlay.
constexpr int kTimedPassCount = 5;
extern const char* const kTimedPassNames[kTimedPassCount];

struct PassTimes {
    int frames = 0;                     // frames the figures average over; 0: none yet
    double ms[kTimedPassCount] = {};    // mean milliseconds per frame
};

class PassTimers {
public:
    // GL_ARB_timer_query with every entry point these timers call.
    static bool Available();

    bool Enabled() const { return m_enabled; }
    // Turns timing on (only when Available) or off; turning it on forgets earlier figures.
    void SetEnabled(bool on);

    // A new frame starts now (the performance counter); collects the window's finished queries.
    // Call with the window's context current.
    void BeginFrame();
    void Begin(PassTimerSlot slot);
    void End(PassTimerSlot slot);

    // The frames that started within one second before the newest counted frame.
    PassTimes LastSecond() const;
    // Every counted frame since timing was turned on.
    PassTimes WholeRun() const;

private:
    static constexpr int kRing = 4;
    struct Query {
        GLuint id = 0;
        int frame = 0;         // the frame it was issued in
        bool pending = false;  // issued and not read yet
        double begun = 0.0;    // the performance counter at glBeginQuery, in seconds
    };
    struct Slot {
        bool made = false;  // the query names exist (in this slot's context)
        bool open = false;  // between Begin and End
        int next = 0;       // the ring position Begin uses next: the oldest query
        Query queries[kRing];
    };
    struct Frame {
        int index = 0;
        double start = 0.0;  // seconds
        double ms[kTimedPassCount] = {};
        int outstanding = 0;  // queries issued in the frame and not yet read
        bool invalid = false; // a result longer than possible: the frame is not counted
    };

    void Collect(PassTimerSlot slot);
    void Read(PassTimerSlot slot, Query& query);
    Frame* FrameAt(int index);
    // Frames at the front that are complete (all results in, and not the frame being drawn).
    std::size_t CompleteFrames() const;
    PassTimes Average(std::size_t first, std::size_t end, const PassTimes* base) const;

    bool m_enabled = false;
    int m_frame = 0;  // index of the frame being drawn; 0 before the first
    Slot m_slots[kPassSlotCount];
    std::deque<Frame> m_frames;  // complete frames of the last seconds, and those still waiting
    PassTimes m_folded;          // sums (not means) over the frames already dropped from m_frames
};

// The overlay line: "ms main 12.3 textures 4.5 water 2.1 coronas 0.1 overlay 0.1", or
// "ms: measuring" before the first frame is counted.
std::string PassTimesText(const PassTimes& times);
