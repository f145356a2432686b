#pragma once
// The account-code entry: a hierarchical code typed one level per line. Each level is a text
// field of the level edit type with its caption at the left and, at its right, a label with the
// description of the code typed so far. The mask (CuentaFormato) has one group per level,
// separated by single blanks; the code is the levels' texts joined by single blanks.
//
// A level opens once the level above holds a code of the catalogue; every code built is handed
// to the window's account bar (nBarraCuenta), which shows or edits that record.
#include "NewModule.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class nText;
class nBarraCuenta;

enum CuentaIndentacionTypes : int { vbVertical = 0, vbHorizontal = 1 };

class TRELMIC_EXPORT nCuenta : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CuentaFormato READ CuentaFormato WRITE setCuentaFormato)
    Q_PROPERTY(int MaxNivel READ MaxNivel)
    Q_PROPERTY(QString Cuenta READ Cuenta WRITE setCuenta)
    Q_PROPERTY(QString AdoTabla READ AdoTabla WRITE setAdoTabla)
    Q_PROPERTY(bool EditNuevos READ EditNuevos WRITE setEditNuevos)
    Q_PROPERTY(bool AdoMantenerDato READ AdoMantenerDato WRITE setAdoMantenerDato)
    Q_PROPERTY(QString Label READ Label WRITE setLabel)
    Q_PROPERTY(int WidthCaption READ WidthCaption WRITE setWidthCaption)
    Q_PROPERTY(int WidthLabel READ WidthLabel WRITE setWidthLabel)
    Q_PROPERTY(qlonglong CaptionBackColor READ CaptionBackColor WRITE setCaptionBackColor)
    Q_PROPERTY(int HelpId READ HelpId WRITE setHelpId)
    Q_PROPERTY(QVariant HelpStatus READ HelpStatus WRITE setHelpStatus)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
public:
    // Places in twips of the first level and its label; each further level is 300 twips lower.
    static constexpr int kLevelStep = 300;
    static constexpr int kLevelW = 3255, kLevelH = 285;
    static constexpr int kLabelLeft = 3300, kLabelTop = 30, kLabelW = 6000;

    explicit nCuenta(QWidget* parent = nullptr);
    ~nCuenta() override;

    QString CuentaFormato() const { return m_formato; }
    void setCuentaFormato(const QString& v);
    int MaxNivel() const { return m_maxNivel; }
    QString Cuenta() const { return m_cuenta; }
    void setCuenta(const QString& v);
    // Caption of level n (1..MaxNivel); empty / ignored outside.
    QString Caption(int n) const;
    void setCaption(int n, const QString& v);
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v);
    bool EditNuevos() const { return m_editNuevos; }
    void setEditNuevos(bool v) { m_editNuevos = v; }
    bool AdoMantenerDato() const { return m_adoMantenerDato; }
    void setAdoMantenerDato(bool v) { m_adoMantenerDato = v; }
    QString Label() const { return m_label; }
    void setLabel(const QString& v);
    int WidthCaption() const { return m_widthCaption; }
    void setWidthCaption(int v);
    int WidthLabel() const { return m_widthLabel; }
    void setWidthLabel(int v);
    qlonglong CaptionBackColor() const { return m_captionBackColor; }
    void setCaptionBackColor(qlonglong v);
    int HelpId() const { return m_helpId; }
    void setHelpId(int v) { m_helpId = v; }
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(m_helpStatus); }
    void setHelpStatus(const QVariant& v);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool v);
    QWidget* ParentForm() const;
    void setParentForm(QWidget* form);

    // ---- methods
    // Width in twips a level needs for its group of the mask.
    int CuentaWidth(int p_iNivel) const;
    // Loads the code from the current row of a record set; false when no code was read.
    bool LeerCampo(nRecordset& p_rstData);
    // Completes an UPDATE with its WHERE on the code, or an INSERT with the code and its level.
    void SQLmake(QString& p_sSQL, int p_esUpdate = sqlCurrentStatus);
    // Spreads a code over the levels; a description given is shown on the code's last level.
    void SetCuenta(const QString& code, const QString& description = QString(), bool withDescription = false);
    // The levels' texts joined by blanks.
    QString GetCuenta() const;
    // The p_iNivel-th group of the mask, empty outside it.
    QString NivelFormato(int p_iNivel) const;
    int catalogIndex() const { return m_iCatalogo; }

    // ---- stored properties as the window keeps them
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // parts, for the window and tests (levels from 1)
    nText* nivel(int i) const { return i >= 1 && i <= m_levels.size() ? m_levels[i - 1] : nullptr; }
    QLabel* label(int i) const { return i >= 1 && i <= m_labels.size() ? m_labels[i - 1] : nullptr; }
    QString levelTag(int i) const { return m_tags.value(i - 1); }
    int lastLevel() const { return m_lastLevel; }
    bool suppressed() const { return m_suppress; }

signals:
    void Modificado();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void createLevel(int i);
    void removeLevel();
    void giveCatalogue(nText* t);
    void layoutLevels();
    void BuscaTabla();
    void levelValidar(nText* level, QVariant& value, bool& cancel);
    void onFocusChanged(QWidget* old, QWidget* now);
    void gotFocus();
    void lostFocus();
    int levelOf(const QWidget* w) const;
    QString levelText(int i) const;
    void setLevelText(int i, const QString& t);
    nBarraCuenta* bar();
    QWidget* labelControl();
    void handToBar();

    QString m_formato;
    int m_maxNivel = 1;
    QStringList m_captions{QString()};
    QString m_cuenta;
    QString m_adoTabla;
    int m_iCatalogo = 0;
    bool m_editNuevos = true, m_adoMantenerDato = false;
    QString m_label;
    int m_widthCaption = 0, m_widthLabel = 0;
    qlonglong m_captionBackColor = 16711422;
    int m_helpId = 0;
    qint32 m_helpStatus = 0;

    QList<nText*> m_levels;
    QList<QLabel*> m_labels;
    QStringList m_tags;       // last accepted text of each level
    int m_lastLevel = 0;
    bool m_suppress = false;  // refuse the next level validation once
    bool m_busy = false;      // handing a code to the bar
    bool m_hasFocus = false;
    bool m_laying = false;
    QPointer<nBarraCuenta> m_bar;
    QPointer<QWidget> m_labelCtl;
};
