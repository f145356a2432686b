#pragma once
// Generation of the official non-working days of one year into the holiday catalogue: a small
// modal window with the year, the generate, clear and exit buttons and the list of rows written.
#include <QDialog>

class nButton;
class nGrid;
class nLabel;
class nText;
class QToolButton;

class VA_GENDIAS : public QDialog {
    Q_OBJECT
public:
    // Presets the year of the next window opened (the window lists that year's rows); it shows
    // nothing. Without it the window opens on the current year with an empty list.
    static void Doit(qint16 p_iYear);

    explicit VA_GENDIAS(QWidget* parent = nullptr);

    int anio();
    // The up-down buttons: the year is completed first, then one is added or taken away.
    void stxtUD_Change(int paso);
    void cmdGenerar_Click();
    void cmdClear_Click();

    nGrid* resultados() const { return m_grid; }
    nText* campoAnio() const { return m_anio; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void agregar(const QDate& fecha, const QString& motivo);

    static qint16 s_presetYear;
    nGrid* m_grid;
    nText* m_anio;
    nButton* m_generar;
    nButton* m_limpiar;
    nButton* m_salir;
};
