#pragma once
// The UI toolkit: retained elements on canvases, their behaviour kept apart from their drawing (the
// renderer reads these components and draws them).
//   RectTransform    rectangles anchored in their parents' rectangles: the placement of every element
//   Canvas           the root of a UI tree over the screen; CanvasScaler fits it to the screen size
//   Graphic          what is drawn: Image (sprite, colour, rounded corners), Text (colour tags)
//   Shadow           a drop shadow under a graphic
//   CanvasGroup      alpha, interactable and hit-through for a subtree
//   Mask, RectMask2D clip their children to their rectangle
//   GridLayoutGroup  lays its children out in cells
//   Button, EventTrigger and any PointerHandler take pointer events from the EventSystem, which finds
//   their targets through the Raycaster; UiLayout is the layout pass.
// The event system runs before the components' frame calls (order -100), the layout pass after the
// animations (order 400); InstallUiSteppers puts both into the player loop.

namespace qs {

// Lets content name every UI component type.
void RegisterUiComponents();
// Adds the event system (order -100) and the layout pass (order 400) to the player loop.
void InstallUiSteppers();
void RemoveUiSteppers();

} // namespace qs
