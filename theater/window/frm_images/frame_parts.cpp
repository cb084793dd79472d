// The theater window's main picture frame (the shadow, the box's element and the handles that
// size and move it) and the quick help's intro panel, made with the main picture.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "theater/window/adapters/picture_adapter.h"
#include "theater/window/picture/frame.h"
#include "theater/window/picture/help_intro.h"

void TFrmImages::createFrameParts()
{
    parts_.pictureFrame_ = std::make_unique<TMainPictureFrame>(*parts_.pictureAdapter_);
    parts_.helpIntro_ = new THelpIntro(this);
}

void TFrmImages::paintPictureFrame()
{
    if (parts_.pictureFrame_ && gElemManager)
        parts_.pictureFrame_->Paint(Offscreen.Canvas(), colors_.clrMain.Color, *gElemManager);
}
