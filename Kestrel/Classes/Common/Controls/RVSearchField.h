#pragma once
// The panels' search field with a localized placeholder and a magnifier at its start, and its
// controller (the field and a clear button that shows only while there is text).
#include "Common/Controllers/RVBundleViewController.h"

#include <QLineEdit>
#include <QPointer>

class RVButton;

class RVSearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit RVSearchField(QWidget* parent = nullptr);
    bool localizePlaceholder() const { return m_localize; }
    void setLocalizePlaceholder(bool localize) { m_localize = localize; }
    // A null string shows the last stored placeholder again.
    void setPlaceholderString(const QString& placeholder);
    QString nonLocalizedPlaceholder() const { return m_placeholder; }
    // The magnifier at the field's start.
    QAction* searchButton() const { return m_searchButton; }

private:
    QAction* m_searchButton = nullptr;
    bool m_localize = true;
    QString m_placeholder;
};

class RVSearchFieldControllerDelegate {
public:
    virtual ~RVSearchFieldControllerDelegate() = default;
    virtual void searchFieldTextDidChange(RVSearchField*) {}
    // A command (e.g. "insertNewline:", "cancelOperation:"); true when handled.
    virtual bool searchFieldDoCommandBySelector(RVSearchField*, const QString&) { return false; }
};

class RVSearchFieldController : public RVBundleViewController {
    Q_OBJECT
public:
    explicit RVSearchFieldController(RVSearchFieldControllerDelegate* delegate = nullptr, QObject* parent = nullptr);
    RVSearchField* searchField() { view(); return m_field; }
    RVButton* clearSearchFieldButton() { view(); return m_clear; }
    void validateClearSearchFieldButtonAnimated(bool animated);
    void searchFieldTextDidChange();
    void clearSearchFieldButtonClicked();
    bool doCommandBySelector(const QString& command);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVSearchFieldControllerDelegate* m_delegate;
    QPointer<RVSearchField> m_field;
    QPointer<RVButton> m_clear;
};
