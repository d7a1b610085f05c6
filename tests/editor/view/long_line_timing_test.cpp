// A document of one very long line stays as quick to move and type in as one
// of a short line: each key, through to the painted view, costs what the view
// shows, not the line's length. Times are compared within one run, never
// against a clock figure, so a slow or busy machine cannot fail them.
#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"
#include "platform/scripted_platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace quillon {
namespace {

enum class Filler { Ascii, TwoByte, Tabs };

const char* nameOf(Filler filler)
{
    switch (filler) {
    case Filler::Ascii:
        return "ASCII";
    case Filler::TwoByte:
        return "two-byte UTF-8";
    case Filler::Tabs:
        return "tabs";
    }
    return "";
}

// `<r>`, then elements up to about `bytes`, then `</r>`, on one line.
std::string oneLineDocument(std::size_t bytes, Filler filler)
{
    std::string element;
    switch (filler) {
    case Filler::Ascii:
        element = "<a b=\"1\">text</a>";
        break;
    case Filler::TwoByte:
        element = "<a b=\"1\">t\xC3\xA9xt\xC3\xA9</a>";
        break;
    case Filler::Tabs:
        element = "<a\tb=\"1\">\ttext</a>";
        break;
    }
    std::string text = "<r>";
    text.reserve(bytes + element.size() + 8);
    while (text.size() < bytes)
        text += element;
    return text + "</r>";
}

using Clock = std::chrono::steady_clock;

class LongLineTiming : public testing::Test {
protected:
    void open(std::size_t bytes, Filler filler, bool wrap)
    {
        memo_ = std::make_unique<TAdvMemo>(platform_, model_);
        memo_->resize(900, 600);
        memo_->setSyntaxStyles(&AdvXMLMemoStyler1());
        memo_->model().loadText(oneLineDocument(bytes, filler));
        memo_->setWordWrap(wrap);
        memo_->show();
        memo_->setFocus();
        paint();
    }

    // The view as the screen would get it; grabbing paints it whether or
    // not the offscreen platform exposes the window.
    void paint() { painted_ = memo_->viewport()->grab(); }

    // Seconds from the key to the painted view.
    double press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        const Clock::time_point start = Clock::now();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(memo_.get(), &event);
        paint();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    struct Action {
        const char* name;
        std::function<double()> run;
        // Held to the small line's time. The first visit to the line's end
        // reads the whole line once: it is printed beside the others, not
        // held to it yet.
        bool held = true;
    };
    std::vector<Action> actions()
    {
        return {
            {"Ctrl+End", [this] { return press(Qt::Key_End, Qt::ControlModifier); }, false},
            {"Home", [this] { return press(Qt::Key_Home); }},
            {"End", [this] { return press(Qt::Key_End); }},
            {"typing at the end", [this] { return press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }},
            {"typing again", [this] { return press(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")); }},
            {"Home again", [this] { return press(Qt::Key_Home); }},
            {"Page Down", [this] { return press(Qt::Key_PageDown); }},
            {"Ctrl+End again", [this] { return press(Qt::Key_End, Qt::ControlModifier); }},
        };
    }

    // Each action once, in order, on a freshly opened document: the first
    // Ctrl+End also pays for what the line's first visit to its end costs.
    std::vector<double> timeActions(std::size_t bytes, Filler filler, bool wrap)
    {
        open(bytes, filler, wrap);
        std::vector<double> seconds;
        for (const Action& action : actions())
            seconds.push_back(action.run());
        // The keys did what they are timed for.
        const TextModel& model = memo_->model();
        EXPECT_EQ(model.caret(), (TextPos{0, model.lineLength(0)}));
        EXPECT_EQ(model.line(0).substr(model.line(0).size() - 6), "</r>xy");
        return seconds;
    }

    ScriptedPlatform platform_{QStringLiteral("Quillon")};
    TextModel model_;  // outlives the editor that shows it
    std::unique_ptr<TAdvMemo> memo_;
    QPixmap painted_;
};

constexpr std::size_t kHuge = 50u << 20;
constexpr std::size_t kSmall = 50u << 10;

TEST_F(LongLineTiming, KeysOnAFiftyMegabyteLineCostAboutWhatTheyCostOnAFiftyKilobyteOne)
{
    // A small line's keys take about a millisecond, painting included; the
    // huge line may take some milliseconds more for the block it starts from.
    constexpr double kAllowedRatio = 8;
    constexpr double kFloorSeconds = 0.002;
    for (const bool wrap : {false, true}) {
        for (const Filler filler : {Filler::Ascii, Filler::TwoByte, Filler::Tabs}) {
            SCOPED_TRACE(std::string(nameOf(filler)) + (wrap ? ", wrapped" : ""));
            const std::vector<double> small = timeActions(kSmall, filler, wrap);
            const std::vector<double> huge = timeActions(kHuge, filler, wrap);
            const std::vector<Action> named = actions();
            for (std::size_t i = 0; i < named.size(); ++i) {
                std::printf("%-16s %-5s %-18s %9.2f ms (50 KB: %6.2f ms)\n", nameOf(filler), wrap ? "wrap" : "",
                            named[i].name, huge[i] * 1000, small[i] * 1000);
                if (!named[i].held)
                    continue;
                EXPECT_LE(huge[i], std::max(small[i], kFloorSeconds) * kAllowedRatio) << named[i].name;
            }
        }
    }
}

}  // namespace
}  // namespace quillon
