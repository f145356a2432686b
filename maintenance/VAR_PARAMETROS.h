#pragma once
// "Parámetros del sistema": the company-wide settings of the pre-payroll, the vacations, the
// card readers and canteen, the punch files and the web kiosk, one tab each as the messages
// that send the clerk here name them. "Aceptar" stores what the clerk changed and closes.
#include <QDialog>
#include <QHash>

class nButton;
class nTabStrip;

class VAR_PARAMETROS : public QDialog {
    Q_OBJECT
public:
    explicit VAR_PARAMETROS(QWidget* parent = nullptr);

    // The box or check of a setting, by its ID (nullptr when the company's edition shows none).
    QWidget* Control(const QString& id) const { return m_controles.value(id); }
    // Shows the stored settings; stores those the clerk changed (false, window kept open, when
    // one could not be stored, after saying so).
    void Leer();
    bool Grabar();

    nTabStrip* nTabStrip1 = nullptr;
    nButton* cmdAceptar = nullptr;
    nButton* cmdCancelar = nullptr;

private:
    QVariant valor(const QString& id) const;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QString> m_mostrados; // the stored text each box was shown with
    QHash<QString, QVariant> m_alLeer;   // what each box held once shown: a box may cut what it shows
};
