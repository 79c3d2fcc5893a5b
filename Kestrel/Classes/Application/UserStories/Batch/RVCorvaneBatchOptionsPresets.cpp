// The option presets of the batch options page: the built-in table (ending with the options last
// used) and the user's table, which preset equals the record, and adding (named in place),
// renaming and deleting user presets.
#include "RVCorvaneBatchOptionsViewController.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

namespace {

QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
constexpr int kRowHeight = 19;

QString iconNameFor(const QString& presetName)
{
    // "Email" is tested before "web", so a name holding both gets the envelope. These two ignore
    // case; the last used preset has to match exactly.
    const QString lower = presetName.toLower();
    if (lower.contains(QLatin1String("email")))
        return QStringLiteral("emailIcon");
    if (lower.contains(QLatin1String("web")))
        return QStringLiteral("webIcon");
    if (presetName == RVBOLastUsedPresetName)
        return QStringLiteral("last_used_icon");
    return {};
}

// The name without the white space it ends with.
QString withoutTrailingSpace(const QString& name)
{
    qsizetype end = name.size();
    // "Warm  " has six characters; end stops at 4 and "Warm" is left. A name of white space alone
    // comes back empty.
    while (end > 0 && name.at(end - 1).isSpace())
        --end;
    return name.left(end);
}

} // namespace

// Replaces both lists from disk, so a preset not yet saved is lost. The last used preset is read
// from the user's folder but moved to the end of m_builtIn, where its row is shown. The loop stops
// at the first hit because takeAt() shifts the entries behind it.
void RVCorvaneBatchOptionsViewController::loadBatchingOptionsPresets()
{
    m_builtIn = RVBatchOptionPresets::presetsFromPath(RVBatchOptionPresets::builtInPresetsFolderPath());
    m_user = RVBatchOptionPresets::presetsFromPath(RVBatchOptionPresets::presetsFolderPath());
    for (int i = 0; i < m_user.size(); ++i)
        if (m_user[i].options.name == RVBOLastUsedPresetName) {
            m_builtIn.append(m_user.takeAt(i));
            break;
        }
}

RVCorvaneBatchOptionsPresetCellView* RVCorvaneBatchOptionsViewController::cellAt(QListWidget* table, int row) const
{
    QListWidgetItem* item = row >= 0 && row < table->count() ? table->item(row) : nullptr;
    return item ? qobject_cast<RVCorvaneBatchOptionsPresetCellView*>(table->itemWidget(item)) : nullptr;
}

int RVCorvaneBatchOptionsViewController::rowOf(QListWidget* table, const RVCorvaneBatchOptionsPresetCellView* cell) const
{
    for (int row = 0; row < table->count(); ++row)
        if (cellAt(table, row) == cell)
            return row;
    return -1;
}

// Rebuilds the rows of both tables from m_builtIn and m_user. m_refreshing is held meanwhile so
// that selecting a row does not copy its preset into the record, and its former value is put back
// so that a nested call does not release it early.
void RVCorvaneBatchOptionsViewController::reloadPresetTables()
{
    const bool was = m_refreshing;
    m_refreshing = true;
    for (QListWidget* table : {m_builtInTable, m_userTable}) {
        const bool builtIn = table == m_builtInTable;
        const QList<RVBatchOptionPreset>& list = builtIn ? m_builtIn : m_user;
        // The old cells go with their items, so a cell needed after a reload has to be fetched
        // again with cellAt().
        table->clear();
        for (int row = 0; row < list.size(); ++row) {
            auto* item = new QListWidgetItem(table);
            item->setSizeHint(QSize(0, kRowHeight));
            auto* cell = new RVCorvaneBatchOptionsPresetCellView(builtIn ? RVCorvaneBatchOptionsPresetCellView::BuiltIn
                                                                         : RVCorvaneBatchOptionsPresetCellView::User,
                                                                 this, table);
            const QString name = list[row].options.name;
            // A built-in preset's name is its localization key.
            cell->setTitle(builtIn ? RVSLocalization::localizedStringForKey(name) : name);
            if (builtIn)
                cell->setIconName(iconNameFor(name));
            table->setItemWidget(item, cell);
            // The row being named is opened again, or a reload in the middle of naming would show
            // it as an ordinary row.
            if (!builtIn && std::size_t(row) == m_editingPresetIndex)
                cell->setEditing(true);
        }
    }
    // One index runs through both tables, built-in rows first, and 255 stands for no preset: with
    // 6 built-in presets, 8 is row 2 of the user's table.
    const int builtInCount = int(m_builtIn.size());
    if (m_selectedPreset != 255 && m_selectedPreset < builtInCount)
        m_builtInTable->setCurrentRow(m_selectedPreset);
    else if (m_selectedPreset != 255 && m_selectedPreset - builtInCount < m_user.size())
        m_userTable->setCurrentRow(m_selectedPreset - builtInCount);
    for (QListWidget* table : {m_builtInTable, m_userTable})
        for (int row = 0; row < table->count(); ++row)
            if (auto* cell = cellAt(table, row); cell && !cell->isEditing())
                cell->setSelected(table->item(row)->isSelected());
    m_refreshing = was;
}

// The cells are coloured on every selection change, but the record is left alone while
// m_refreshing is set, which marks the changes made by code.
void RVCorvaneBatchOptionsViewController::presetTableSelectionChanged(QListWidget* table)
{
    for (int row = 0; row < table->count(); ++row)
        if (auto* cell = cellAt(table, row)) {
            const bool selected = table->item(row)->isSelected();
            if (selected)
                cell->setSelected(true);
            else if (!cell->isEditing())
                cell->setSelected(false, false);
        }
    const QList<QListWidgetItem*> selected = table->selectedItems();
    if (m_refreshing || selected.isEmpty())
        return;
    const int row = table->row(selected.first());
    const bool builtIn = table == m_builtInTable;
    const QList<RVBatchOptionPreset>& list = builtIn ? m_builtIn : m_user;
    // The row being named holds no finished preset, so selecting it must not load it.
    if (row < 0 || row >= list.size() || (!builtIn && std::size_t(row) == m_editingPresetIndex))
        return;
    // The other table lets go of its row; the record becomes a copy of the preset, where its
    // results go included.
    QListWidget* other = builtIn ? m_userTable : m_builtInTable;
    // Clearing the other table sends its own selection signal, which must not be taken for a
    // choice.
    m_refreshing = true;
    other->clearSelection();
    m_refreshing = false;
    m_options = list[row].options;
    m_initialPresetSelected = false;
    const int combined = (builtIn ? 0 : int(m_builtIn.size())) + row;
    m_selectedPreset = combined < 255 ? combined : 255;
    m_addPreset->setEnabled(false);
    adjustUI();
    RV_LOG_INFO(QStringLiteral("batch: preset \"%1\" chosen, results to %2").arg(list[row].options.name, destination()));
}

bool RVCorvaneBatchOptionsViewController::matches(const RVBatchOptions& preset) const
{
    // The name takes part, so of two presets with equal settings only the one the record was
    // copied from matches.
    return preset.sameSettings(m_options) && preset.sameDestination(m_options) && preset.name == m_options.name;
}

// Finds the preset that equals the record; of several, the last one wins. Once
// m_initialPresetSelected is set, the index can only stay or fall to 255: with preset 2 chosen,
// moving a slider gives 255, and moving it back finds 2 again, but 2 differs from 255, so none
// stays chosen. Choosing a row, finishing a name or building the page with a last used preset
// clears the flag and allows a new match.
void RVCorvaneBatchOptionsViewController::adjustPresets()
{
    const QList<RVBatchOptionPreset> all = allPresets();
    int index = 255;
    for (int i = 0; i < all.size(); ++i)
        if (matches(all[i].options))
            index = i & 0xFF;
    if (m_initialPresetSelected && index != m_selectedPreset)
        index = 255;
    else if (index >= all.size())
        index = 255;
    m_initialPresetSelected = true;
    if (index != m_selectedPreset)
        RV_LOG_INFO(QStringLiteral("batch: preset matching %1").arg(index == 255 ? QStringLiteral("none") : all[index].options.name));
    m_selectedPreset = index;
    // Saving is offered only for a record that equals no preset, and not while another is being
    // named.
    m_addPreset->setEnabled(index == 255 && m_editingPresetIndex == kNotEditing);
    updatePresetsSelection();
}

void RVCorvaneBatchOptionsViewController::updatePresetsSelection()
{
    m_refreshing = true;
    for (QListWidget* table : {m_userTable, m_builtInTable}) {
        const QList<RVBatchOptionPreset>& list = table == m_userTable ? m_user : m_builtIn;
        const QList<QListWidgetItem*> selected = table->selectedItems();
        const int row = selected.isEmpty() ? -1 : table->row(selected.first());
        // Only drops a highlighted row that no longer equals the record; it never selects one.
        if (row >= 0 && row < list.size() && !matches(list[row].options)) {
            table->clearSelection();
            table->setCurrentRow(-1);
        }
    }
    m_refreshing = false;
}

void RVCorvaneBatchOptionsViewController::createPresetButtonPressed()
{
    const RVBatchOptions fresh = RVBatchOptions::newBatchOptions();
    // Settings and destination both have to equal a fresh record's, so a different destination
    // alone is enough to save a preset.
    if (m_options.sameSettings(fresh) && m_options.sameDestination(fresh)) {
        auto* alert = new QMessageBox(QMessageBox::Warning, tr_("Batch Processing"), tr_("No parameters are changed"), QMessageBox::NoButton, this);
        alert->setObjectName(QStringLiteral("batchNoChangesAlert"));
        alert->addButton(tr_("OK"), QMessageBox::AcceptRole);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        RV_LOG_INFO(QStringLiteral("batch: alert \"No parameters are changed\""));
        return;
    }
    m_mode = 1;
    createPresetWithName(tr_("Preset name"), true);
}

void RVCorvaneBatchOptionsViewController::createPresetWithName(const QString& name, bool edit)
{
    m_options.name = edit || name == RVBOLastUsedPresetName ? name : tr_("Preset name");
    // The new entry has no file path yet. When it is to be named, it lives only in m_user until
    // cellDidEndEditing() saves it.
    m_user.append(RVBatchOptionPreset{m_options, {}});
    if (edit)
        m_editingPresetIndex = std::size_t(m_user.size() - 1);
    else if (RVBatchOptionPresets::saveBatchOptionsPreset(m_options))
        loadBatchingOptionsPresets();
    reloadPresetTables();
    m_userTable->scrollToBottom();
    m_addPreset->setEnabled(false);
    adjustUI();
    if (edit)
        if (auto* cell = cellAt(m_userTable, int(m_editingPresetIndex)))
            cell->setEditing(true);
    RV_LOG_INFO(QStringLiteral("batch: naming a new preset \"%1\"").arg(m_options.name));
    logPresetBoxes();
}

void RVCorvaneBatchOptionsViewController::editPresetNameAtIndex(std::size_t row)
{
    m_editingPresetIndex = row;
    if (row < std::size_t(m_user.size()))
        reloadPresetTables();
}

// Answers without ending anything, so the cell and handleMouseDown() can both ask, more than once.
// A refusal also puts the trimmed text back into the field. A cell not found in the user's table
// is only checked for being empty.
bool RVCorvaneBatchOptionsViewController::cellShouldEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title)
{
    const QString trimmed = withoutTrailingSpace(title);
    const int row = rowOf(m_userTable, cell);
    bool acceptable = !trimmed.trimmed().isEmpty();
    if (acceptable && row >= 0) {
        // A preset name becomes a file name: it must be one, and no other preset's.
        acceptable = RVFileNameValidator::isValidName(trimmed);
        // The preset's own row is skipped, so keeping its name is allowed; the comparison is
        // exact, case included.
        for (int i = 0; acceptable && i < m_user.size(); ++i)
            if (i != row && m_user[i].options.name == trimmed)
                acceptable = false;
    }
    if (!acceptable) {
        if (cell->title() != trimmed)
            cell->setTitle(trimmed);
        RV_LOG_INFO(QStringLiteral("batch: preset name \"%1\" refused").arg(trimmed));
    }
    return acceptable;
}

void RVCorvaneBatchOptionsViewController::cellDidEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title)
{
    const int row = rowOf(m_userTable, cell);
    if (row < 0 || row >= m_user.size())
        return;
    m_mode = 0;
    const QString name = RVFileNameValidator::validatedName(withoutTrailingSpace(title));
    RVBatchOptionPreset& preset = m_user[row];
    preset.options.name = name;
    QString error;
    const bool saved = RVBatchOptionPresets::saveBatchOptionsPreset(preset.options, &error);
    // Cleared before either reload, which would otherwise open the row for editing again.
    m_editingPresetIndex = kNotEditing;
    if (!saved) {
        m_user.removeAt(row);
        reloadPresetTables();
        // The box runs its own event loop, so the failed row is already out of both the list and
        // the table.
        QMessageBox::warning(this, tr_("Batch Processing"), error);
        adjustPresets();
        return;
    }
    preset.filePath = QDir(RVBatchOptionPresets::presetsFolderPath()).filePath(name + QLatin1Char('.') + kRVBatchOptionsPresetExtension);
    const int combined = int(m_builtIn.size()) + row;
    m_selectedPreset = combined < 255 ? combined : 255;
    // The record takes the preset's final name as well, since matches() compares names.
    m_options = preset.options;
    m_initialPresetSelected = false;
    reloadPresetTables();
    // Without the flag, setCurrentRow() would load the preset just saved as if it had been
    // clicked.
    m_refreshing = true;
    m_builtInTable->clearSelection();
    m_userTable->setCurrentRow(row);
    m_refreshing = false;
    if (auto* c = cellAt(m_userTable, row))
        c->setSelected(true, false);
    m_addPreset->setEnabled(false);
    adjustUI();
    RV_LOG_INFO(QStringLiteral("batch: preset \"%1\" saved").arg(name));
    logPresetBoxes();
}

void RVCorvaneBatchOptionsViewController::cellDidDelete(RVCorvaneBatchOptionsPresetCellView* cell)
{
    if (cell->type() != RVCorvaneBatchOptionsPresetCellView::User)
        return;
    const int row = rowOf(m_userTable, cell);
    if (row < 0 || row >= m_user.size())
        return;
    // Only a file that is really gone takes its row with it.
    if (!RVBatchOptionPresets::deletePreset(m_user[row])) {
        RV_LOG_INFO(QStringLiteral("batch: preset \"%1\" not deleted").arg(m_user[row].options.name));
        return;
    }
    RV_LOG_INFO(QStringLiteral("batch: preset \"%1\" deleted").arg(m_user[row].options.name));
    m_user.removeAt(row);
    reloadPresetTables();
    adjustPresets();
    adjustUI();
    logPresetBoxes();
}

void RVCorvaneBatchOptionsViewController::updateLastUsedPreset()
{
    RVBatchOptionPresets::updateLastUsedPreset(m_options);
}

void RVCorvaneBatchOptionsViewController::reloadOnActivation()
{
    // A reload would throw away the row being named, which has no file yet.
    if (m_editingPresetIndex != kNotEditing)
        return;
    int files = 0;
    for (QDirIterator it(RVBatchOptionPresets::presetsFolderPath(), {QStringLiteral("*.") + kRVBatchOptionsPresetExtension}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++files;
    // The last used preset has a file in this folder but sits in m_builtIn, hence the 1: four user
    // presets and it make five files. Only the number is compared; a file rewritten in place does
    // not cause a reload.
    if (m_user.size() + 1 == files)
        return;
    loadBatchingOptionsPresets();
    reloadPresetTables();
    adjustPresets();
    logPresetBoxes();
}

void RVCorvaneBatchOptionsViewController::logPresetBoxes() const
{
    if (!isVisible())
        return;
    QStringList boxes;
    for (QListWidget* table : {m_builtInTable, m_userTable})
        for (int i = 0; i < table->count(); ++i) {
            // Item rectangles are relative to the viewport, not the table, so they are mapped from
            // there to the screen.
            const QRect r = table->visualItemRect(table->item(i));
            const QPoint at = table->viewport()->mapToGlobal(r.topLeft());
            const auto* cell = cellAt(table, i);
            boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(cell ? cell->title() : QString()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
        }
    RV_LOG_INFO(QStringLiteral("batch: preset boxes: %1").arg(boxes.join(QStringLiteral("; "))));
}
