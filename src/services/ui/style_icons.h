#pragma once
// The style's standard icons, made once per process: the style reads every size of an icon's
// picture files each time it is asked, and the windows, made anew at every start, ask for the
// same few icons again and again.
#include <QIcon>
#include <QStyle>

namespace tav {

QIcon StyleIcon(const QStyle* style, QStyle::StandardPixmap which);

}  // namespace tav
