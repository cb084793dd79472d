#pragma once

// TfrmAbout: the program's name, version, web address (a click opens the web site in the
// browser) and the outside libraries it is built on, with "Ok".
// Main thread only.

#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TLabel;
class TMemo;
}  // namespace vcl

class TfrmAbout : public vcl::TForm {
public:
    explicit TfrmAbout(vcl::TComponent* owner);

    vcl::TLabel* lblAppName;
    vcl::TLabel* lblVersion;
    vcl::TLabel* lblWebsite;
    vcl::TMemo* memCredits;
    vcl::TButton* btnOk;
};
