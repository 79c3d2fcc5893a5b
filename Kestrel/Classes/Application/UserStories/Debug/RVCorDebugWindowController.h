#pragma once
// The debug window: one for the application, showing the debug settings of the document it was
// last opened for. A field that does not hold a number keeps the value it showed.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class RVDocument;
class RVCorDebugViewModel;

class RVCorDebugWindowController : public QWidget {
    Q_OBJECT
public:
    static RVCorDebugWindowController& sharedInstance();
    static void showDebugWindowWithMainModel(const std::shared_ptr<RVDocument>& document);

    void setMainModel(const std::shared_ptr<RVDocument>& document);
    std::shared_ptr<RVDocument> mainModel() const { return m_document.lock(); }
    RVCorDebugViewModel* viewModel() const { return m_viewModel.get(); }
    void reloadUI();

    // The number typed into a field, or none when it holds none.
    static std::optional<double> numberFromField(const QString& text);

private:
    RVCorDebugWindowController();
    ~RVCorDebugWindowController() override;
    QLineEdit* addField(const QString& title, std::function<void(double)> set);

    std::weak_ptr<RVDocument> m_document;
    std::unique_ptr<RVCorDebugViewModel> m_viewModel;
    QCheckBox* m_fastRAW = nullptr;
    QCheckBox* m_showFPS = nullptr;
    QCheckBox* m_showDevelop = nullptr;
    QCheckBox* m_enableLowRes = nullptr;
    QLineEdit* m_retinaScale = nullptr;
    QLineEdit* m_nonRetinaScale = nullptr;
    QLineEdit* m_minSide = nullptr;
    QLineEdit* m_maxSide = nullptr;
    QLabel* m_lcpStatus = nullptr;
};
