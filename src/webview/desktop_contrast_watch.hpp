#pragma once

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// Gives the view's page the high-contrast look whenever the desktop asks for it (GTK's theme,
// the desktop's accessibility setting where its schema is installed), in every document it
// loads and at once in the one it shows when the desktop changes its mind.
void follow_desktop_contrast(ZirfoWebView* view);

}  // namespace zirfo::webview
