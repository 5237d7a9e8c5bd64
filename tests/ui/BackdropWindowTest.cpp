/*
 * Tests the backdrop window TZirovavQBF by sending it Qt mouse and key events, answering its name
 * boxes and calling it directly, then checking its parameters, channel captions, the previews and
 * messages that RecordingHost collects, and the bytes of its presets file. Each test gets a fresh
 * scratch folder as the current directory, because the window looks for and writes its presets
 * file by a relative name. Backdrops are computed through the LatestJob named "BackdropJob", so a
 * test waits for it before reading previews. Expected recomputes a backdrop with QuickBack so that
 * previews can be compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../engine/support/RecordingHost.h"
#include "ModalDriver.h"
#include "backdrops/ZirovavQBF.h"
#include "common/LatestJob.h"

namespace dotsmith::ui {
namespace {

namespace fs = std::filesystem;

// Writes the text byte for byte in binary mode, so "\r\n" and bare "\n" endings reach the disc
// unchanged; the temporary stream is flushed and closed at the end of the statement.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the whole file in binary mode, so the tests can compare line endings exactly as stored.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Answers the next name box with text, or cancels it.
void AnswerNameBox(std::optional<QString> answer, QString* shown = nullptr) {
    // Registered before the action is triggered, because the name box is modal and the trigger
    // does not return until the box closes.
    dotsmith::testing::WhenModalAppears([=](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        // Any other modal window is left for something else to close.
        if (!box) return;
        // Joins the title, the label and the prefilled text with '|', so a test can check, for
        // example, that Update prefills the chosen preset's name ("Apple").
        if (shown) *shown = box->windowTitle() + "|" + box->labelText() + "|" + box->textValue();
        // std::nullopt stands for Cancel; an empty string is still accepted text, and Add stores
        // nothing for it (see the "" answer in the Waves test).
        if (answer) {
            box->setTextValue(*answer);
            box->accept();
        } else {
            box->reject();
        }
    });
}

// Each test runs in a scratch folder of its own, where the window finds and
// writes its presets file.
class BackdropWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the test, so no two tests share a presets file; remove_all
        // first clears whatever an earlier run left there.
        folder_ = fs::path(DOTSMITH_TEST_OUTPUT) /
                  ("backdrops-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        // The window resolves kPresetsFileName against the current directory, so this puts every
        // read and write inside the scratch folder.
        fs::current_path(folder_);
        // 48 x 32 is the size that Expected and the preview size checks rely on until a test
        // changes the picture.
        canvas.SetPicture(Bitmap(48, 32));
    }
    void TearDown() override {
        // The window is destroyed while still inside the scratch folder; owner rights are restored
        // so the next run's remove_all can delete a folder that a test left read-only.
        window.reset();
        fs::permissions(folder_, fs::perms::owner_all);
        fs::current_path(previous_);
    }

    TZirovavQBF& Open() {
        // Each call replaces the previous window, and the new one reads the presets again;
        // PresetsSurviveARestart uses this as a restart.
        window = std::make_unique<TZirovavQBF>(canvas, nullptr);
        return *window;
    }
    template <typename T>
    T* Find(const char* name) {
        return window->findChild<T*>(name);
    }
    // Finds the action by object name; the name must exist, because a null result is dereferenced.
    void Trigger(const char* command) { Find<QAction>(command)->trigger(); }
    // A real click on the formula's row; the window must be shown.
    void ClickFormula(const char* name) {
        auto* list = Find<QListWidget>("QBList");
        // front() needs at least one exact match, so the name must be spelt exactly as the list
        // shows it.
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).front();
        // Scrolling first keeps the row inside the viewport; rows far down the list, such as Xor3
        // at row 35, would otherwise have no visible rectangle to click.
        list->scrollToItem(item);
        const QPointF at = list->visualItemRect(item).center();
        // The press carries LeftButton among the held buttons and the release carries none, as a
        // real click does; both go to the viewport, which is where the list receives mouse input.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }
    void PressKey(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Key events go to the list itself, where the current row lives.
        QApplication::sendEvent(Find<QListWidget>("QBList"), &event);
    }
    void ChoosePreset(int index) {
        auto* presets = Find<QComboBox>("qbpresets");
        presets->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt raises only for user choices,
        // and it is activated that the window reacts to, so it is emitted by hand.
        emit presets->activated(index);
    }
    // An ASSERT inside this helper fails the test but returns only from the helper.
    void WaitForBackdrop() { ASSERT_TRUE(Find<LatestJob>("BackdropJob")->WaitUntilIdle()); }
    QStringList Captions() {
        return {Find<QRadioButton>("redradio")->text(), Find<QRadioButton>("greenradio")->text(),
                Find<QRadioButton>("blueradio")->text()};
    }
    QStringList ShownPresets() {
        QStringList names;
        auto* presets = Find<QComboBox>("qbpresets");
        for (int i = 0; i < presets->count(); ++i) names << presets->itemText(i);
        return names;
    }
    Bitmap Expected(const BackdropParameters& parameters) {
        // Reads the canvas size at the moment of the call, so after SetPicture(Bitmap(20, 10)) the
        // expected backdrop is 20 x 10.
        Bitmap backdrop(canvas.Width(), canvas.Height());
        QuickBack(parameters, backdrop);
        return backdrop;
    }

    dotsmith::testing::RecordingHost host;
    TkryDrawImage canvas{&host};
    std::unique_ptr<TZirovavQBF> window;
    const std::string presetsFile{kPresetsFileName};

private:
    fs::path folder_;
    fs::path previous_;
};

// The list holds the formulas in a fixed order, "Prod" at row 0 and "DrawXor" at row 40; no row is
// current and no channel is chosen until a channel button is pressed.
TEST_F(BackdropWindow, StartsHiddenAtInitialParametersAndShowingNamesTheFormulas) {
    TZirovavQBF& w = Open();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Background");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.Parameters(), BackdropParameters{});
    auto* list = Find<QListWidget>("QBList");
    ASSERT_EQ(list->count(), kBackdropFormulaCount);
    EXPECT_EQ(list->item(0)->text(), "Prod");
    EXPECT_EQ(list->item(40)->text(), "DrawXor");
    EXPECT_EQ(list->currentRow(), -1);
    for (const char* name : {"redradio", "greenradio", "blueradio"}) EXPECT_FALSE(Find<QRadioButton>(name)->isChecked());
    auto* factor = Find<QScrollBar>("trkfactor");
    EXPECT_EQ(factor->minimum(), 16);
    EXPECT_EQ(factor->maximum(), 255);
    EXPECT_EQ(factor->value(), 255);
    EXPECT_EQ(Find<QScrollBar>("trkblue")->maximum(), 255);

    w.ShowBackdrops();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Captions(), (QStringList{"Prod", "Prod", "Prod"}));
    WaitForBackdrop();
    EXPECT_TRUE(host.previews.empty());  // showing computes nothing
}

TEST_F(BackdropWindow, SliderTipsNameTheParameterAndItsValue) {
    Open();
    EXPECT_EQ(Find<QScrollBar>("trkfactor")->toolTip(), "factor 255");
    Find<QScrollBar>("trkgreen")->setValue(7);
    EXPECT_EQ(Find<QScrollBar>("trkgreen")->toolTip(), "green offset 7");
    WaitForBackdrop();
}

// With no channel button chosen, a click on a formula assigns it nowhere but still computes one
// backdrop from the unchanged default parameters.
TEST_F(BackdropWindow, FormulaWithoutAChannelOnlyRegenerates) {
    TZirovavQBF& w = Open();
    w.ShowBackdrops();
    ClickFormula("Xor3");
    WaitForBackdrop();
    EXPECT_EQ(w.Parameters(), BackdropParameters{});
    EXPECT_EQ(Captions(), (QStringList{"Prod", "Prod", "Prod"}));
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.previews[0].Pixels(), Expected(BackdropParameters{}).Pixels());
}

// A channel button only highlights that channel's formula row and computes nothing; the next
// formula clicked (Xor3, row 35) goes to that channel, and its caption follows.
TEST_F(BackdropWindow, ChannelButtonShowsItsFormulaAndTakesTheNextOne) {
    TZirovavQBF& w = Open();
    w.ShowBackdrops();
    Find<QRadioButton>("greenradio")->click();
    EXPECT_EQ(Find<QListWidget>("QBList")->currentRow(), 0);
    EXPECT_TRUE(host.previews.empty());
    ClickFormula("Xor3");
    EXPECT_EQ(w.Parameters().formulas, (std::array<int, 3>{0, 35, 0}));
    EXPECT_EQ(Captions(), (QStringList{"Prod", "Xor3", "Prod"}));
    Find<QRadioButton>("redradio")->click();
    EXPECT_EQ(Find<QListWidget>("QBList")->currentRow(), 0);
    Find<QRadioButton>("greenradio")->click();
    EXPECT_EQ(Find<QListWidget>("QBList")->currentRow(), 35);
    WaitForBackdrop();
    ASSERT_FALSE(host.previews.empty());
    EXPECT_EQ(host.previews.back().Pixels(), Expected(w.Parameters()).Pixels());
}

// Choosing a formula is a click, on the highlighted row too, or Enter on the
// highlighted row; the arrow keys only move the highlight.
TEST_F(BackdropWindow, FormulaListTakesClicksAndEnterButNotArrowKeys) {
    TZirovavQBF& w = Open();
    w.ShowBackdrops();
    Find<QRadioButton>("redradio")->click();  // highlights red's "Prod"
    ClickFormula("Prod");
    WaitForBackdrop();
    EXPECT_EQ(host.previews.size(), 1u);  // taken again: the backdrop is made
    // Down moves the highlight to row 1 ("Sum") without choosing it; Return then chooses it for
    // red.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Find<QListWidget>("QBList")->currentRow(), 1);
    WaitForBackdrop();
    EXPECT_EQ(w.Parameters().formulas[kRedChannel], 0);
    EXPECT_EQ(host.previews.size(), 1u);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(w.Parameters().formulas[kRedChannel], 1);
    EXPECT_EQ(Captions()[0], "Sum");
    ClickFormula("Xor3");
    EXPECT_EQ(w.Parameters().formulas[kRedChannel], 35);
    WaitForBackdrop();
    EXPECT_EQ(host.previews.back().Pixels(), Expected(w.Parameters()).Pixels());
}

// Forty setValue calls each start a job, but a newer one supersedes an older one, so fewer than 41
// previews arrive and the last matches the final parameters (green offset 40, factor 16).
TEST_F(BackdropWindow, SliderMovesShowOnlyTheNewestBackdrop) {
    TZirovavQBF& w = Open();
    auto* green = Find<QScrollBar>("trkgreen");
    for (int position = 1; position <= 40; ++position) green->setValue(position);
    Find<QScrollBar>("trkfactor")->setValue(16);
    WaitForBackdrop();
    EXPECT_EQ(w.Parameters().offsets[kGreenChannel], 40);
    EXPECT_EQ(w.Parameters().factor, 16);
    ASSERT_FALSE(host.previews.empty());
    EXPECT_LT(host.previews.size(), 41u);
    EXPECT_EQ(host.previews.back().Width(), 48);
    EXPECT_EQ(host.previews.back().Height(), 32);
    EXPECT_EQ(host.previews.back().Pixels(), Expected(w.Parameters()).Pixels());

    // A run after the painting changed size makes a backdrop of the new size.
    canvas.SetPicture(Bitmap(20, 10));
    green->setValue(41);
    WaitForBackdrop();
    EXPECT_EQ(host.previews.back().Width(), 20);
    EXPECT_EQ(host.previews.back().Pixels(), Expected(w.Parameters()).Pixels());
}

// A preset line is name=three formulas,three offsets,factor; the defaults give "0,0,0,0,0,0,255".
// Cancel and an empty name add nothing; the expected order puts "beach" before "Waves", so the
// list is not sorted by plain byte value.
TEST_F(BackdropWindow, AddingWavesWritesItsLineAndShowsOnlyTheName) {
    Open();
    QString shown;
    AnswerNameBox("Waves", &shown);
    Trigger("AddBackdrop1");
    EXPECT_EQ(shown, "Zirovav Quick Backdrops|Enter Name:|");
    EXPECT_EQ(ReadText(presetsFile), "Waves=0,0,0,0,0,0,255\r\n");
    EXPECT_EQ(ShownPresets(), QStringList{"Waves"});

    AnswerNameBox("beach");
    Trigger("AddBackdrop1");
    AnswerNameBox(std::nullopt);
    Trigger("AddBackdrop1");
    AnswerNameBox("");
    Trigger("AddBackdrop1");
    EXPECT_EQ(ShownPresets(), (QStringList{"beach", "Waves"}));
    EXPECT_EQ(ReadText(presetsFile), "beach=0,0,0,0,0,0,255\r\nWaves=0,0,0,0,0,0,255\r\n");
    EXPECT_TRUE(host.messages.empty());
}

// The name check comes before any change: both Add and Update refuse, each with one message, and
// the list and the file stay as they were.
TEST_F(BackdropWindow, NameWithEqualsIsRefusedBeforeAnythingIsStored) {
    WriteText(presetsFile, "Waves=0,0,0,0,0,0,255\r\n");
    Open();
    AnswerNameBox("a=b");
    Trigger("AddBackdrop1");
    ChoosePreset(0);
    AnswerNameBox("x=y");
    Trigger("UpdateBackdrop1");
    EXPECT_EQ(host.messages, (std::vector<std::string>(2, "A preset's name cannot contain \"=\" or a line break.")));
    EXPECT_EQ(ShownPresets(), QStringList{"Waves"});
    EXPECT_EQ(ReadText(presetsFile), "Waves=0,0,0,0,0,0,255\r\n");
}

// Update first needs a chosen preset; then Cancel changes nothing, while a new name replaces the
// line where it stood with the current sliders. Red offset 9 becomes the fourth field:
// "Zebra=1,1,1,9,1,1,16".
TEST_F(BackdropWindow, UpdateReplacesInPlaceAndCancelChangesNothing) {
    WriteText(presetsFile, "Apple=1,1,1,1,1,1,16\r\nWaves=0,0,0,0,0,0,255\r\n");
    TZirovavQBF& w = Open();
    Trigger("UpdateBackdrop1");
    EXPECT_EQ(host.messages, std::vector<std::string>{"No item selected!"});

    ChoosePreset(0);
    Find<QScrollBar>("trkred")->setValue(9);
    AnswerNameBox(std::nullopt);
    Trigger("UpdateBackdrop1");
    EXPECT_EQ(ReadText(presetsFile), "Apple=1,1,1,1,1,1,16\r\nWaves=0,0,0,0,0,0,255\r\n");

    QString shown;
    AnswerNameBox("Zebra", &shown);
    Trigger("UpdateBackdrop1");
    EXPECT_EQ(shown, "Zirovav Quick Backdrops|Enter Name:|Apple");
    EXPECT_EQ(ShownPresets(), (QStringList{"Zebra", "Waves"}));  // not sorted again
    EXPECT_EQ(ReadText(presetsFile), "Zebra=1,1,1,9,1,1,16\r\nWaves=0,0,0,0,0,0,255\r\n");
    EXPECT_EQ(w.Presets().Lines().front(), "Zebra=1,1,1,9,1,1,16");
    EXPECT_EQ(host.messages.size(), 1u);
}

// Delete with no preset chosen removes nothing; after a deletion no preset is chosen (index -1).
TEST_F(BackdropWindow, DeleteRemovesTheChosenPresetOnly) {
    WriteText(presetsFile, "Apple=1,1,1,1,1,1,16\r\nWaves=0,0,0,0,0,0,255\r\n");
    Open();
    Trigger("DeleteBackdrop1");
    EXPECT_EQ(ShownPresets(), (QStringList{"Apple", "Waves"}));
    ChoosePreset(1);
    Trigger("DeleteBackdrop1");
    EXPECT_EQ(ShownPresets(), QStringList{"Apple"});
    EXPECT_EQ(ReadText(presetsFile), "Apple=1,1,1,1,1,1,16\r\n");
    EXPECT_EQ(Find<QComboBox>("qbpresets")->currentIndex(), -1);
}

TEST_F(BackdropWindow, ChoosingAPresetMovesTheSlidersAndShowsItsBackdrop) {
    WriteText(presetsFile, "Dusk=25,2,39,250,7,128,23\r\n");
    TZirovavQBF& w = Open();
    w.ShowBackdrops();
    ChoosePreset(0);
    WaitForBackdrop();
    // "Dusk=25,2,39,250,7,128,23" reads as formulas {25, 2, 39}, offsets {250, 7, 128} and factor
    // 23, in the field order of the line.
    const BackdropParameters dusk{{25, 2, 39}, {250, 7, 128}, 23};
    EXPECT_EQ(w.Parameters(), dusk);
    EXPECT_EQ(Find<QScrollBar>("trkred")->value(), 250);
    EXPECT_EQ(Find<QScrollBar>("trkfactor")->value(), 23);
    EXPECT_EQ(Captions(), (QStringList{"InModOut", "Sub", "ProdProdSum"}));
    ASSERT_FALSE(host.previews.empty());
    EXPECT_EQ(host.previews.back().Pixels(), Expected(dusk).Pixels());
}

// 5 lies below the factor slider's minimum of 16. The first time, the slider moves from 255 to 16
// and that move sets the factor to 16. The second time, the slider is already at 16, does not
// move, and the preset's 5 stays.
TEST_F(BackdropWindow, SmallFactorFollowsTheSliderUnlessItStandsAt16) {
    TZirovavQBF& w = Open();
    EXPECT_TRUE(w.ApplyPreset("Small=0,0,0,0,0,0,5"));
    EXPECT_EQ(w.Parameters().factor, 16);  // the slider moved from 255 to 16
    EXPECT_TRUE(w.ApplyPreset("Small=0,0,0,0,0,0,5"));
    EXPECT_EQ(w.Parameters().factor, 5);  // the slider stood at 16 and did not move
    WaitForBackdrop();
    EXPECT_EQ(host.previews.back().Pixels(), Expected(w.Parameters()).Pixels());
    EXPECT_FALSE(w.ApplyPreset("no equals sign"));
    EXPECT_TRUE(host.messages.empty());
}

// A factor of 0 moves the factor slider to its least, 16, which becomes the
// factor; a slider already there keeps the 0, which only formulas that do not
// divide by it can use.
TEST_F(BackdropWindow, FactorZeroMovesTheSliderOrStaysForFormulasThatDoNotDivide) {
    // Formulas 5, 7 and 40 never divide by the factor, so a factor of 0 is accepted for them;
    // "Sum" (formula 1) does divide by it, so the same 0 is refused once the slider already stands
    // at 16.
    TZirovavQBF& w = Open();
    EXPECT_TRUE(w.ApplyPreset("Zero=1,2,3,0,0,0,0"));
    EXPECT_EQ(w.Parameters().factor, 16);
    EXPECT_EQ(Find<QScrollBar>("trkfactor")->value(), 16);
    const BackdropParameters free{{5, 7, 40}, {1, 2, 3}, 0};  // OutAnd, OutXor, DrawXor
    EXPECT_TRUE(w.ApplyPreset("Free=5,7,40,1,2,3,0"));
    EXPECT_EQ(w.Parameters(), free);
    WaitForBackdrop();
    EXPECT_EQ(host.previews.back().Pixels(), Expected(free).Pixels());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(w.ApplyPreset("Zero=1,2,3,0,0,0,0"));  // "Sum" divides by the factor
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error in Presets"});
    EXPECT_EQ(w.Parameters(), free);
}

// With the slider at 16 these four lines are refused: a factor of 0 with dividing formulas, only
// six fields, formula 41 past the list's last row, and a field that is not a number. Each one
// gives one message and changes neither the sliders nor the previews.
TEST_F(BackdropWindow, UnreadablePresetSaysSoAndChangesNothing) {
    TZirovavQBF& w = Open();
    Find<QScrollBar>("trkfactor")->setValue(16);
    WaitForBackdrop();
    const size_t previews = host.previews.size();
    const BackdropParameters before = w.Parameters();
    for (const char* line : {"Zero=1,2,3,4,5,6,0", "Six=1,2,3,4,5,6", "Past=41,0,0,0,0,0,255", "Word=a,0,0,0,0,0,255"}) {
        EXPECT_FALSE(w.ApplyPreset(line)) << line;
    }
    WaitForBackdrop();
    EXPECT_EQ(host.messages, std::vector<std::string>(4, "Error in Presets"));
    EXPECT_EQ(w.Parameters(), before);
    EXPECT_EQ(Find<QScrollBar>("trkred")->value(), 0);
    EXPECT_EQ(host.previews.size(), previews);
}

// The file mixes "\r\n" and "\n" endings and holds a blank line. It loads without messages;
// damaged lines are reported only when chosen; and the next write keeps every line, re-sorted and
// ending in "\r\n".
TEST_F(BackdropWindow, DamagedLinesAreReportedWhenChosenAndEveryLineIsKept) {
    WriteText(presetsFile, "waves=0,0,0,0,0,0,255\r\n\r\nSix=0,0,0,0,0,0\r\nBeach=1,1,1,1,1,1,16\n");
    TZirovavQBF& w = Open();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ShownPresets(), (QStringList{"", "Beach", "Six", "waves"}));
    const BackdropParameters before = w.Parameters();
    ChoosePreset(2);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error in Presets"});
    EXPECT_EQ(w.Parameters(), before);
    ChoosePreset(0);  // the blank line does nothing
    EXPECT_EQ(host.messages.size(), 1u);
    AnswerNameBox("Kept");
    Trigger("AddBackdrop1");
    EXPECT_EQ(ReadText(presetsFile), "\r\nBeach=1,1,1,1,1,1,16\r\nKept=0,0,0,0,0,0,255\r\nSix=0,0,0,0,0,0\r\n"
                                     "waves=0,0,0,0,0,0,255\r\n");
}

// A file far too large to be a presets file (sparse: it takes no disc space)
// is refused with a message at start, and the window works without presets.
TEST_F(BackdropWindow, HugePresetsFileIsRefusedWithAMessage) {
    // 1 << 40 bytes is 1 TiB; resize_file extends the file without writing the bytes.
    WriteText(presetsFile, "Waves=0,0,0,0,0,0,255\r\n");
    fs::resize_file(presetsFile, uintmax_t(1) << 40);
    Open();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("too large"), std::string::npos) << host.messages[0];
    EXPECT_TRUE(ShownPresets().isEmpty());
}

// A second window in the same folder reads what the first one wrote; from another folder none is
// found, and the directory is changed back so TearDown starts from the scratch folder.
TEST_F(BackdropWindow, PresetsSurviveARestartInTheSameFolderOnly) {
    Open();
    AnswerNameBox("Waves");
    Trigger("AddBackdrop1");
    Open();
    EXPECT_EQ(ShownPresets(), QStringList{"Waves"});

    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    Open();
    EXPECT_TRUE(ShownPresets().isEmpty());
    fs::current_path("..");
}

// Started from a launcher, the start folder holds no presets: the user's own
// file is read and written, and where there is none yet, the presets
// installed with the program are read and changes go to the user's file.
TEST_F(BackdropWindow, WithoutAFileInTheStartFolderTheUsersOwnOrTheInstalledOneIsRead) {
    // FindPresetsFile picks the file to read in this order: the start folder's, then the user's
    // own file in AppDataLocation, then the installed one. Writes go to the start folder's file
    // when one is there, and otherwise to the user's file.
    const fs::path data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    const fs::path user = data / kPresetsFileName;
    const fs::path installed = fs::current_path() / "installed" / kPresetsFileName;
    fs::create_directories(installed.parent_path());
    WriteText(installed.string(), "Shipped=1,2,3,4,5,6,200\r\n");
    const auto place = [&] { return FindPresetsFile(QString::fromStdString(installed.string())); };

    EXPECT_EQ(place().read.toStdString(), installed.string());
    EXPECT_EQ(place().write.toStdString(), user.string());
    fs::create_directories(data);
    WriteText(user.string(), "Mine=0,0,0,0,0,0,255\r\n");
    EXPECT_EQ(place().read.toStdString(), user.string());
    WriteText(presetsFile, "Here=0,0,0,0,0,0,255\r\n");
    EXPECT_EQ(place().read, QString::fromStdString(presetsFile));
    EXPECT_EQ(place().write, QString::fromStdString(presetsFile));
    // Removed so that the window opened next falls back to the user's file.
    fs::remove(presetsFile);

    Open();
    EXPECT_EQ(ShownPresets(), QStringList{"Mine"});
    AnswerNameBox("Added");
    Trigger("AddBackdrop1");
    EXPECT_EQ(ReadText(user.string()), "Added=0,0,0,0,0,0,255\r\nMine=0,0,0,0,0,0,255\r\n");
    EXPECT_FALSE(fs::exists(presetsFile));
    EXPECT_EQ(ReadText(installed.string()), "Shipped=1,2,3,4,5,6,200\r\n");
    // The user's file sits outside the scratch folder, so the test deletes it itself.
    fs::remove(user);
}

TEST_F(BackdropWindow, FailedWriteSaysSoKeepsTheFileAndTheListsChange) {
    WriteText(presetsFile, "Old=0,0,0,0,0,0,255\r\n");
    Open();
    // Root writes into read-only folders, so there a file size limit stops the write.
    const bool root = ::geteuid() == 0;
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    // SIGXFSZ is ignored so that exceeding the size limit makes the write fail with an error
    // instead of ending the process; the old handler is put back afterwards.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (root) {
        const rlimit tiny{8, unlimited.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    } else {
        // Without write permission on the folder, no file in it can be created.
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    }
    AnswerNameBox("New");
    Trigger("AddBackdrop1");
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, oldSignal);
    // Rights come back before the checks, so a failed ASSERT leaves nothing locked.
    fs::permissions(".", fs::perms::owner_all);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Cannot write \"ZirovavQB.txt\"", 0), 0u) << host.messages[0];
    EXPECT_EQ(ReadText(presetsFile), "Old=0,0,0,0,0,0,255\r\n");
    // Only the presets file remains, so the failed write leaves no other file behind in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 1);
    // The shown list takes "New" even though the file kept its old contents.
    EXPECT_EQ(ShownPresets(), (QStringList{"New", "Old"}));
}

}  // namespace
}  // namespace dotsmith::ui
