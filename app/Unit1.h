// Unit1: the command's one window, TForm1. It keeps the twenty stored offset
// distances and the three options in the settings file beside the
// executable, and on OK runs the generation pass over the exchange data.
//   Unit1.cpp        the controls' layout and the event handlers
//   settings.cpp     OpenDatFile, SaveDatFile
//   command_run.cpp  the show-time steps and the generation pass
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/forms.h"
#include "platform/system.h"

// The window's caption and the application's title.
inline constexpr char16_t kAppTitle[] = u"Varulo - 円楕円の複線を作図";

// How a run ends: the exit status of the process.
enum class TRunEnd {
    Drawn = 0,        // OK: the offsets were written into the exchange file
    NotDrawn = 1,     // Cancel, or OK refused: the exchange file is untouched
    NotWritten = 2,   // OK, but the exchange file could not be written
    FolderBusy = 3,   // another run holds this folder: nothing was touched
    CannotStart = 4,  // no window could be shown, or the folder is unknown
    NoExchange = 5,   // no JWC_TEMP.TXT that could be read: nothing to draw from
};

class TForm1 : public varulo::platform::Form {
public:
    TForm1();
    ~TForm1() override;

    // The controls, in creation order: each panel before what it holds.
    using Ctl = varulo::platform::Control;
    using K = varulo::platform::ControlKind;
    Ctl Panel1{*this, K::Panel, "Panel1", nullptr};
    Ctl Label2{*this, K::Label, "Label2", &Panel1};
    Ctl Label3{*this, K::Label, "Label3", &Panel1};
    Ctl RadioButton1{*this, K::RadioButton, "RadioButton1", &Panel1};
    Ctl Edit1{*this, K::Edit, "Edit1", &Panel1};
    Ctl RadioButton2{*this, K::RadioButton, "RadioButton2", &Panel1};
    Ctl Edit2{*this, K::Edit, "Edit2", &Panel1};
    Ctl RadioButton3{*this, K::RadioButton, "RadioButton3", &Panel1};
    Ctl Edit3{*this, K::Edit, "Edit3", &Panel1};
    Ctl RadioButton4{*this, K::RadioButton, "RadioButton4", &Panel1};
    Ctl Edit4{*this, K::Edit, "Edit4", &Panel1};
    Ctl RadioButton5{*this, K::RadioButton, "RadioButton5", &Panel1};
    Ctl Edit5{*this, K::Edit, "Edit5", &Panel1};
    Ctl RadioButton6{*this, K::RadioButton, "RadioButton6", &Panel1};
    Ctl Edit6{*this, K::Edit, "Edit6", &Panel1};
    Ctl RadioButton7{*this, K::RadioButton, "RadioButton7", &Panel1};
    Ctl Edit7{*this, K::Edit, "Edit7", &Panel1};
    Ctl RadioButton8{*this, K::RadioButton, "RadioButton8", &Panel1};
    Ctl Edit8{*this, K::Edit, "Edit8", &Panel1};
    Ctl RadioButton9{*this, K::RadioButton, "RadioButton9", &Panel1};
    Ctl Edit9{*this, K::Edit, "Edit9", &Panel1};
    Ctl RadioButton10{*this, K::RadioButton, "RadioButton10", &Panel1};
    Ctl Edit10{*this, K::Edit, "Edit10", &Panel1};
    Ctl RadioButton11{*this, K::RadioButton, "RadioButton11", &Panel1};
    Ctl Edit11{*this, K::Edit, "Edit11", &Panel1};
    Ctl RadioButton12{*this, K::RadioButton, "RadioButton12", &Panel1};
    Ctl Edit12{*this, K::Edit, "Edit12", &Panel1};
    Ctl RadioButton13{*this, K::RadioButton, "RadioButton13", &Panel1};
    Ctl Edit13{*this, K::Edit, "Edit13", &Panel1};
    Ctl RadioButton14{*this, K::RadioButton, "RadioButton14", &Panel1};
    Ctl Edit14{*this, K::Edit, "Edit14", &Panel1};
    Ctl RadioButton15{*this, K::RadioButton, "RadioButton15", &Panel1};
    Ctl Edit15{*this, K::Edit, "Edit15", &Panel1};
    Ctl RadioButton16{*this, K::RadioButton, "RadioButton16", &Panel1};
    Ctl Edit16{*this, K::Edit, "Edit16", &Panel1};
    Ctl RadioButton17{*this, K::RadioButton, "RadioButton17", &Panel1};
    Ctl Edit17{*this, K::Edit, "Edit17", &Panel1};
    Ctl RadioButton18{*this, K::RadioButton, "RadioButton18", &Panel1};
    Ctl Edit18{*this, K::Edit, "Edit18", &Panel1};
    Ctl RadioButton19{*this, K::RadioButton, "RadioButton19", &Panel1};
    Ctl Edit19{*this, K::Edit, "Edit19", &Panel1};
    Ctl RadioButton20{*this, K::RadioButton, "RadioButton20", &Panel1};
    Ctl Edit20{*this, K::Edit, "Edit20", &Panel1};
    Ctl CheckBox1{*this, K::CheckBox, "CheckBox1", &Panel1};
    Ctl CheckBox2{*this, K::CheckBox, "CheckBox2", &Panel1};
    Ctl CheckBox3{*this, K::CheckBox, "CheckBox3", &Panel1};
    Ctl Edit21{*this, K::Edit, "Edit21", &Panel1};
    Ctl LabelM{*this, K::Label, "LabelM", &Panel1};
    Ctl Panel2{*this, K::Panel, "Panel2", nullptr};
    Ctl Button1{*this, K::Button, "Button1", &Panel2};
    Ctl Button2{*this, K::Button, "Button2", &Panel2};

    // The executable whose folder holds the settings file and JWC_TEMP.TXT;
    // varulo::platform::ExecutablePath() unless a test points the form elsewhere.
    // Empty when the system cannot say, ExePathWhy then tells why (declared
    // first: ExecutablePath fills it while ExePath is made).
    varulo::platform::FileError ExePathWhy;
    std::u16string ExePath;

    std::u16string AppPath;  // folder of the executable, ending in a separator
    std::u16string DatFile;  // the executable's path with the extension ".dat"
    bool OKflag = false;     // OK accepted: closing runs the generation pass
    int32_t rm = 1;          // selected slot, 1..20
    int32_t cb1 = 0;         // turn arcs into full circles / ellipses
    int32_t cb2 = 0;         // draw in the auxiliary line colour 9
    int32_t cb3 = 0;         // divide elliptic arcs into lines
    int32_t sep = 72;        // division count, 3..10000
    double r = 0;            // the distance in use, signed
    double r01 = 0, r02 = 0, r03 = 0, r04 = 0, r05 = 0, r06 = 0, r07 = 0, r08 = 0, r09 = 0,
           r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0, r16 = 0, r17 = 0, r18 = 0,
           r19 = 0, r20 = 0;
    std::unique_ptr<TJGdata> JG;  // from the window's showing to its closing
    // The generation pass ran and JWC_TEMP.TXT was written.
    bool Written = false;
    // How the run ended when it ended before anything was read (the folder
    // was busy or unknown); empty for a run that went on.
    std::optional<TRunEnd> Refusal;
    // What OK says when there is nothing to draw from: JWC_TEMP.TXT is
    // missing (the command was not started from the CAD program) or could
    // not be read. Empty once it has been read.
    std::optional<std::u16string> NoExchange;
    // The settings file is left as it is at the end of this run: it is
    // read-only (the user's choice), or it exists and could not be read,
    // or a line of it is no number.
    bool DatKept = false;
    // The lines of the settings file after the 27th, written back as they were.
    std::vector<std::u16string> DatTail;

    void OpenDatFile();
    void SaveDatFile();
    // The process's exit status once the window has closed.
    TRunEnd RunEnd() const;

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();

    // The command run (command_run.cpp).
    void OpenExchange();
    void GenerationPass();
    void FreeExchange();

    // Slot k = 1..20: its radio button, its edit box, its stored distance.
    Ctl& SlotRadio(int k);
    Ctl& SlotEdit(int k);
    double& SlotValue(int k);

private:
    void LayOut();
    // OK's reading of the controls into the fields, which stay set even
    // when OK then refuses.
    void TakeChoices();
    // Ends the run at once with a message, before anything is read.
    void Refuse(TRunEnd end, const std::u16string& message);
    void SendAttributes();
    void OffsetCircles(bool& abort);
    void OffsetArcs(bool& abort);
    void ShowStatus(std::u16string_view text);
    void StartProgress(std::u16string_view head, int32_t n);
    void ShowProgress(int32_t i);

    int32_t progress_ = 0;  // the record that the status label counts
    // This run's hold on its folder, from its start to its end.
    std::unique_ptr<varulo::platform::FolderLock> lock_;
};

// The one window of the program, set by the program's start.
extern TForm1* Form1;
