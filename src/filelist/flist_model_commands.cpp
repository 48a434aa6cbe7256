// The list pane's command map: the sort, refresh and list-wide commands and
// the drive, FTP and network buttons, with their update handlers. The
// router offers these to the active list pane first.
#include "filelist/flist_model.h"

#include "res/command_ids.h"

void FlistModel::RegisterCommands() {
    using platform::CmdUI;
    const auto folderCommands = [this](CmdUI& ui) { ui.Enable(OnUpdateFolderCommands()); };
    m_commands.add(res::kCmdSortBySize, [this] { OnSortBySize(); }, folderCommands);
    m_commands.add(res::kCmdSortByDate, [this] { OnSortByDate(); }, folderCommands);
    m_commands.add(res::kCmdSortByName, [this] { OnSortByName(); }, folderCommands);
    m_commands.add(res::kCmdSortByExtension, [this] { OnSortByExtension(); }, folderCommands);

    m_commands.add(res::kCmdReload, [this] { OnReload(); });
    m_commands.add(res::kCmdSyncLists, [this] { OnSyncLists(); });
    m_commands.add(res::kCmdTotalSize, [this] { OnTotalSize(); });
    m_commands.add(res::kCmdRegisterStartFolder, [this] { OnRegisterStartFolder(); });

    m_commands.add(res::kCmdDriveA, [this] { OnDriveA(); });
    m_commands.add(res::kCmdDriveC, [this] { OnDriveC(); });
    m_commands.add(res::kCmdDriveD, [this] { OnDriveD(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveD()); });
    m_commands.add(res::kCmdDriveE, [this] { OnDriveE(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveE()); });
    m_commands.add(res::kCmdDriveF, [this] { OnDriveF(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveF()); });
    m_commands.add(res::kCmdDriveG, [this] { OnDriveG(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveG()); });
    m_commands.add(res::kCmdDriveH, [this] { OnDriveH(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveH()); });
    m_commands.add(res::kCmdDriveList, [this] { OnDriveList(); });
    m_commands.add(res::kCmdNetwork, [this] { OnNetwork(); });
    m_commands.add(res::kCmdFtp1, [this] { OnFtp1(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp1()); });
    m_commands.add(res::kCmdFtp2, [this] { OnFtp2(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp2()); });
    m_commands.add(res::kCmdFtp3, [this] { OnFtp3(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp3()); });
}
