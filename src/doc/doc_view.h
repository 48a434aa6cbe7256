#pragma once
// A pane that shows the document. The document keeps its panes in the order
// they were attached (list 1, list 2, text pane) and calls each one's
// OnUpdate in that order on every view update. A pane decides what to do by
// the document's update_mode and view_req alone: the update carries no hint.

namespace doc {

class DocView {
public:
    virtual ~DocView() = default;
    virtual void OnUpdate() = 0;
};

}  // namespace doc
