/*
 * Drives a timed chain in which the completion of one step starts the next: the image's alpha
 * rises to 1, the stored action runs, a delay passes, the alpha falls to 0 and the window closes.
 * The chain shares two fields, the running tween and the pending action, so one opening is in
 * progress at a time. Its delayed steps hold a reference to the window and do nothing if it has
 * gone.
 */
#include "ui/screens/SwitchWindow.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "frame/ToolMgr.h"
#include "ui/framework/Util.h"

void SwitchWindow::InitCtrl() {
    imgSwitch = Util::GetChildControl<qs::Image>(&gameObject(), "Switch");
}

void SwitchWindow::OpenWindow(qs::Action callback) {
    if (!callback) {
        qs::log::Error("SwitchWindow: opened without the action to run while covered; not opened");
        return;
    }
    // Stored before the window opens, because OnPreOpen consumes it at once when there is no
    // image.
    switchCallBack = std::move(callback);
    WindowMgr::Instance().OpenWindow<SwitchWindow>();
}

qs::Tween SwitchWindow::FadeTo(float alpha) {
    qs::Image* image = imgSwitch;
    // The empty tween is how OnPreOpen learns that no completion will come.
    if (image == nullptr) return {};
    return qs::TweenFloat([image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, alpha,
                          COVER_SECONDS, image);
}

void SwitchWindow::OnPreOpen() {
    // A fade left from an earlier opening would go on writing the alpha against the new one.
    fade.Kill(false);
    Util::SetAlpha(imgSwitch, 0);
    qs::Ref<SwitchWindow> self = this;
    fade = FadeTo(1).OnComplete([self] {
        SwitchWindow* w = self.Get();
        if (w == nullptr) return;
        // Taken out and cleared before the call, so an action that stores a new callback does not
        // have it wiped afterwards.
        qs::Action covered = std::move(w->switchCallBack);
        w->switchCallBack = nullptr;
        if (covered) covered();
        ToolMgr::Instance().DelayCallBack(
            [self] {
                if (SwitchWindow* win = self.Get()) win->Uncover();
            },
            HOLD_SECONDS);
    });
    // Without its image there is nothing to fade: the world still changes, and the window closes.
    if (!fade.IsActive() && imgSwitch == nullptr) {
        qs::Action covered = std::move(switchCallBack);
        switchCallBack = nullptr;
        if (covered) covered();
        ToolMgr::Instance().DelayCallBack(
            [self] {
                if (SwitchWindow* w = self.Get()) w->CloseWindow();
            },
            0);
    }
}

void SwitchWindow::Uncover() {
    qs::Ref<SwitchWindow> self = this;
    fade = FadeTo(0).OnComplete([self] {
        if (SwitchWindow* w = self.Get()) w->CloseWindow();
    });
}
