// A document of one very long line stays as quick to move and type in as one
// of a short line: each key, through to the painted view, costs what the view
// shows, not the line's length; so do the first visit to the line's end after
// the document is opened, and keys typed in its middle. Times are the
// window thread's processor time, compared within one run and never against
// a clock figure, so a slow or busy machine cannot fail them.
#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"
#include "platform/scripted_platform.h"
#include "text/characters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace quillon {
namespace {

enum class Filler { Ascii, Utf8, Tabs, Windows1252 };

const char* nameOf(Filler filler)
{
    switch (filler) {
    case Filler::Ascii:
        return "ASCII";
    case Filler::Utf8:
        return "UTF-8, wide too";
    case Filler::Tabs:
        return "tabs";
    case Filler::Windows1252:
        return "Windows-1252";
    }
    return "";
}

// `<r>`, then elements up to about `bytes`, then `</r>`, on one line.
std::string oneLineDocument(std::size_t bytes, Filler filler)
{
    std::string text = "<r>";
    std::string element;
    switch (filler) {
    case Filler::Ascii:
        element = "<a b=\"1\">text</a>";
        break;
    case Filler::Utf8:
        // Characters of two bytes, and of three that take two cells.
        element = "<a b=\"1\">t\xC3\xA9xt\xE4\xB8\xAD</a>";
        break;
    case Filler::Tabs:
        element = "<a\tb=\"1\">\ttext</a>";
        break;
    case Filler::Windows1252:
        text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>";
        element = "<a b=\"1\">t\xE9xt\xE9</a>";
        break;
    }
    text.reserve(bytes + element.size() + 8);
    while (text.size() < bytes)
        text += element;
    return text + "</r>";
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class LongLineTiming : public testing::Test {
protected:
    // As Open does it: the file's text prepared (where Open runs it on a
    // thread of its own), then loaded into the model the editor shows.
    // Returns the seconds each part took.
    std::pair<double, double> open(std::size_t bytes, Filler filler, bool wrap)
    {
        memo_ = std::make_unique<TAdvMemo>(platform_, model_);
        memo_->resize(900, 600);
        memo_->setSyntaxStyles(&AdvXMLMemoStyler1());
        memo_->setWordWrap(wrap);
        FileText text{oneLineDocument(bytes, filler), {}};
        double start = threadSeconds();
        TextModel::PreparedFile file = model_.prepareFile(std::move(text));
        const double prepared = threadSeconds() - start;
        start = threadSeconds();
        model_.loadPrepared(std::move(file));
        const double loaded = threadSeconds() - start;
        memo_->show();
        memo_->setFocus();
        paint();
        return {prepared, loaded};
    }

    // The view as the screen would get it; grabbing paints it whether or
    // not the offscreen platform exposes the window.
    void paint() { painted_ = memo_->viewport()->grab(); }

    // Seconds from the key to the painted view.
    double press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        const double start = threadSeconds();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(memo_.get(), &event);
        paint();
        return threadSeconds() - start;
    }

    // The caret to the middle of the line, untimed, as a click there would put it.
    double caretToTheMiddle()
    {
        const TextModel& model = memo_->model();
        const std::string_view line = model.line(0);
        middle_ = charStartAt(model.charSet(), line, line.size() / 2);
        lineBeforeMiddle_ = line;
        memo_->model().placeCaret({0, static_cast<int>(middle_)});
        paint();
        return 0;
    }

    struct Action {
        const char* name;
        std::function<double()> run;
        bool timed = true;
    };
    std::vector<Action> actions()
    {
        return {
            {"Ctrl+End", [this] { return press(Qt::Key_End, Qt::ControlModifier); }},
            {"Home", [this] { return press(Qt::Key_Home); }},
            {"End", [this] { return press(Qt::Key_End); }},
            {"typing at the end", [this] { return press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }},
            {"typing again", [this] { return press(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")); }},
            {"Home again", [this] { return press(Qt::Key_Home); }},
            {"Page Down", [this] { return press(Qt::Key_PageDown); }},
            {"Ctrl+End again", [this] { return press(Qt::Key_End, Qt::ControlModifier); }},
            {"(caret to the middle)", [this] { return caretToTheMiddle(); }, false},
            {"typing in the middle", [this] { return press(Qt::Key_M, Qt::NoModifier, QStringLiteral("m")); }},
            {"Backspace there", [this] { return press(Qt::Key_Backspace); }},
            {"Delete there", [this] { return press(Qt::Key_Delete); }},
            {"End after them", [this] { return press(Qt::Key_End); }},
        };
    }

    // Each action once, in order, on a freshly opened document: the first
    // Ctrl+End also pays for what the line's first visit to its end costs.
    std::vector<double> timeActions(std::size_t bytes, Filler filler, bool wrap)
    {
        const auto [prepared, loaded] = open(bytes, filler, wrap);
        std::printf("%-16s %-5s %-22s %9.2f ms prepared, %.2f ms loaded\n", nameOf(filler), wrap ? "wrap" : "",
                    bytes > 1000000 ? "Open, 50 MB" : "Open, 50 KB", prepared * 1000, loaded * 1000);
        std::vector<double> seconds;
        for (const Action& action : actions())
            seconds.push_back(action.run());
        // The keys did what they are timed for: "xy" typed at the end, "m"
        // typed in the middle and taken back, the character after it deleted.
        const TextModel& model = memo_->model();
        EXPECT_EQ(model.caret(), (TextPos{0, model.lineLength(0)}));
        std::string expected = lineBeforeMiddle_;
        expected.erase(middle_, static_cast<std::size_t>(charLengthAt(model.charSet(), expected, middle_)));
        EXPECT_TRUE(model.line(0) == expected);
        EXPECT_EQ(expected.substr(expected.size() - 6), "</r>xy");
        return seconds;
    }

    ScriptedPlatform platform_{QStringLiteral("Quillon")};
    TextModel model_;  // outlives the editor that shows it
    std::unique_ptr<TAdvMemo> memo_;
    QPixmap painted_;
    std::size_t middle_ = 0;
    std::string lineBeforeMiddle_;
};

constexpr std::size_t kHuge = 50u << 20;
constexpr std::size_t kSmall = 50u << 10;

TEST_F(LongLineTiming, KeysOnAFiftyMegabyteLineCostAboutWhatTheyCostOnAFiftyKilobyteOne)
{
    // A small line's keys take about a millisecond, painting included; the
    // huge line may take some milliseconds more for the block it starts
    // from, and an edit in its middle for moving the bytes after it.
    constexpr double kAllowedRatio = 8;
    constexpr double kFloorSeconds = 0.002;
    for (const bool wrap : {false, true}) {
        for (const Filler filler : {Filler::Ascii, Filler::Utf8, Filler::Tabs, Filler::Windows1252}) {
            SCOPED_TRACE(std::string(nameOf(filler)) + (wrap ? ", wrapped" : ""));
            const std::vector<double> small = timeActions(kSmall, filler, wrap);
            const std::vector<double> huge = timeActions(kHuge, filler, wrap);
            const std::vector<Action> named = actions();
            for (std::size_t i = 0; i < named.size(); ++i) {
                if (!named[i].timed)
                    continue;
                std::printf("%-16s %-5s %-22s %9.2f ms (50 KB: %6.2f ms)\n", nameOf(filler), wrap ? "wrap" : "",
                            named[i].name, huge[i] * 1000, small[i] * 1000);
                EXPECT_LE(huge[i], std::max(small[i], kFloorSeconds) * kAllowedRatio) << named[i].name;
            }
        }
    }
}

}  // namespace
}  // namespace quillon
