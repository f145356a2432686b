#pragma once
// The economic-time settings: whether economic time is in use, the hours granted per year, and
// the seniority and payroll filter kept with them.
#include <QWidget>

class nCheck;
class nLabel;
class nNavigation;
class nText;

class ES_TORVEX_CONFIG : public QWidget {
    Q_OBJECT
public:
    explicit ES_TORVEX_CONFIG(QWidget* parent = nullptr);

    nCheck* nCheck1;   // "Utilizar tiempo económico" (USARTEC)
    nText* ntext1[3];  // each names its REGISTRO key in AdoCampo
    nNavigation* nNavigation1;

    void cargar();
    bool Guardar();

protected:
    // The window leaves the navigation history when it closes.
    void closeEvent(QCloseEvent* e) override;

private:
    void modificado();
    bool m_cargando = false;
};
