#pragma once
// The text of a level button on the onboarding screen: a localized title drawn in one font, colour
// and alignment, vertically centred on a single line. Setting a value it already has changes
// nothing; the font takes effect once both its name and its size are set.
#include <QColor>
#include <QFont>
#include <QWidget>

class RVCATextLabel : public QWidget {
    Q_OBJECT
public:
    enum Alignment : unsigned { Left = 0, Right = 1, Centre = 2 };

    explicit RVCATextLabel(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    unsigned alignment() const { return m_alignment; }
    void setAlignment(unsigned alignment);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    bool multiline() const { return m_multiline; }
    void setMultiline(bool multiline);

    // The font the text is drawn in: the stored font attribute.
    QFont textFont() const { return m_font; }
    // The text as drawn: the localized title.
    QString shownText() const { return m_shownText; }
    int refreshCount() const { return m_refreshes; }

    QSize intrinsicContentSize() const;
    QSize sizeHint() const override { return intrinsicContentSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void storeFontAttribute();
    void refresh();

    QString m_title;
    unsigned m_alignment = Centre;
    QString m_fontName;
    double m_fontSize = 15;
    QColor m_titleColor;
    bool m_multiline = false;
    bool m_hasFontAttribute = false;
    QFont m_font;
    QString m_shownText;
    int m_refreshes = 0;
};
