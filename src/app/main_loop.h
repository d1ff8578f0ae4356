#pragma once
// The driver of the app loop, the one place that differs between a desktop program and a
// page in a browser.

#include "app/page_test_hooks.h"

#include <functional>

namespace app {

// Calls frame() until it returns false. On the desktop this is a plain loop that returns
// when frame() does. A page must hand control back to the browser after every frame, so
// there the browser calls frame() once per display refresh and runMainLoop never returns:
// whatever the caller's frame refers to stays alive for the life of the page.
void runMainLoop(std::function<bool()> frame);

// Hands the hooks to the page in its test build; does nothing in any other build.
void exposeToTestPage(PageTestHooks hooks);

}  // namespace app
