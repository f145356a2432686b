#pragma once
// People who punch at the PC terminals without being on the payroll ([Catalogo Empleados
// Asistencia]): key, split name, active flag, terminal and, where the terminals identify by
// finger, the two thumb templates enrolled here.
#include <QWidget>

class nBarra;
class nCheck;
class nFrame;
class nLabel;
class nRecordset;
class nText;

namespace kv::personnel {
class HuellaDigital;
}

class VAR_EMPSINNOMINA : public QWidget {
    Q_OBJECT
public:
    explicit VAR_EMPSINNOMINA(QWidget* parent = nullptr);

    void SetNombre(const QString& nombre);
    void stxtNombre_Modificado(int index);
    void Reporte();

    // The bar's events, as the window handles them.
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);

    nBarra* barra() const { return m_barra; }
    nText* clave() const { return m_clave; }
    nText* nombre(int i) const { return m_nombre[i]; }
    nText* nombreCompleto() const { return m_text1; }
    nCheck* activo() const { return m_activo; }
    nText* terminal() const { return m_terminal; }
    nText* extra(int i) const { return i == 0 ? m_text3 : m_text4; }
    nFrame* marcoAlta() const { return m_frLabel; }
    nFrame* marcoHuellas() const { return m_frame3; }
    kv::personnel::HuellaDigital* huella() const { return m_huella; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* m_barra;
    nText* m_clave;
    nFrame* m_frLabel;
    nText* m_nombre[3];
    nText* m_text1;
    nCheck* m_activo;
    nText* m_terminal;
    nText* m_text3;
    nText* m_text4;
    nFrame* m_frame3;
    kv::personnel::HuellaDigital* m_huella;
    QVariant m_ultimaTerminal;
    bool m_leyendo = false;
    bool m_edicion31 = false;
};
