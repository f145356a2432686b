#pragma once
// The employee window: one employee of [CATALOGO EMPLEADOS] at a time under its record bar, with
// the general data, attendance settings, weekly rest days and their dated programming, the
// histories, the additional personal data, the photo and the fingerprints. The schedule-change
// window of supervisor-type users is the same window in its other arrangement
// (VA_EMPLEADOS_CAMBIOHORARIO). Every list and read of the bar is narrowed to the employees the
// session user may handle.
#include "personnel/cDescansosEmpleado.h"

#include <QHash>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class cHorario;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nTabStrip;
class nText;
class QLabel;
class QPlainTextEdit;
class tCacheAgrupadores;
class tbEmpleadosAD;
namespace kv::personnel {
class Empleado;
struct EmpleadoLeido;
class HuellaDigital;
} // namespace kv::personnel

class VA_EMPLEADOS : public QWidget {
    Q_OBJECT
public:
    // The text boxes nText1(index).
    enum Campo : int {
        txtClave = 0, txtNombre = 1, txtAlta = 2, txtAntiguedad = 3, txtVencimiento = 4, txtRFC = 5, txtCURP = 6,
        txtIMSS = 7, txtUMF = 8, txtNomina = 9, txtCCtos = 10, txtContratista = 11, txtClase = 12, txtSM = 13,
        txtTurnoNomina = 14, txtPuesto = 15, txtPuestoDesc = 16, txtEmpresa = 17, txtRol = 18, txtTrabNom = 19,
        txtCredencial = 20, txtSup1 = 21, txtSup2 = 22, txtSup3 = 23, txtPermiso = 24, txtTope = 25, txtTurno = 26,
        txtTerminal = 27, txtOpcDias = 28, txtBorraHuellas = 29, txtTurno2 = 30, txtTurno3 = 31, txtIngreso = 37,
        txtBaja = 38, txtProps = 40, txtSexo = 41, txtNacimiento = 42, txtEntNac = 43
    };
    // The check boxes nCheckN and the two rest-kind boxes.
    enum Casilla : int {
        chkNoValidar = 1, chkTurnoEmpleado = 2, chkExtrasAnticipado = 3, chkNoEnviar = 4, chkHorasTurno = 5,
        chkBloqueado = 6, chkDirectivo = 7, chkDescansoVariable = 100, chkDescansoFlotante = 101
    };
    // The programming buttons nButton2(index).
    enum BotonProg : int { btnAgregar = 0, btnModificar = 1, btnEliminar = 2, btnImprimir = 3 };
    // Columns of the programming grid.
    enum ColProg : int { colFecha = 1, colDias = 2, colUsuario = 3, colMascara = 4, colTurno = 5, colDocto = 6, colTurnoNo = 7 };

    explicit VA_EMPLEADOS(QWidget* parent = nullptr);
    ~VA_EMPLEADOS() override;

    // Record bar events.
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Alta(qint32& clave);
    void nBarra1_Baja(bool& cancel);
    void nBarra1_Localizar();
    void nBarra1_Imprimir();
    // "Pertenece a:" groupers, "Cargar camara" and the photo the camera hands back.
    void nButton1_Click();
    void cmdCaptura_Click();
    void fotoTomada(const QImage& foto);
    kv::personnel::HuellaDigital* huella() const { return m_huella; }

    // Name parts, seniority, photo, groupers.
    void SetNombre(const QString& nombre);
    static QString QuitarCodigos(QString& texto);
    void stxtNombre_Modificado(int index);
    static QString Antiguedad2Str(int anios, int dias, int meses);
    void SetAntiguedad();
    void presentaFoto(long empleado);
    void sinFoto();
    void FillAgrupadores();
    void CargaDatosAdicionales();

    // Rest days and the grids of the other tabs.
    void CargarMovtosDescansos();
    void FillnGrid2();
    void LlenaGrid3();
    void llenarGrid5();
    // "Ajustar": the hour-bank assignment for this employee; unless it was cancelled, the
    // balance grid is read again and "Saldo de horas" shows the new balance.
    void nLabel10_Click();
    bool GrabaDiasDesc();
    void EliminarDiaDesc(const QDate& fecha);
    void nButton2_Click(int index);
    void nGrid4_Click(long row);
    void nGrid1_KeyDown(int keyCode);
    void ImprimirListado();
    // The rest mask of the seven day boxes, Monday first.
    QString mascaraDias() const;
    static QString listaDias(const QString& mascara) { return cDescansosEmpleado::listaDias(mascara); }

    // Replaceable steps for tests: the employee search picker (0 when nothing was chosen) and
    // the rest-day capture dialog (as PRO_CAPDIASDESC::Doit).
    std::function<long()> localizaEmpleado;
    std::function<bool(qint32 empleado, QDate& fecha, QString& mascara, const QDate& ultima, bool modifica, quint8 tipoNomina,
                       qint16& turno, QString& docto)>
        capturaDescanso;

    // The employee shown, the kept values of the last read.
    long empleado() const { return m_empleado; }
    bool descansoVariable() const { return m_descansoVariable; }
    const QString& grupos() const { return m_grupos; }
    void setGrupos(const QString& g) { m_grupos = g; }
    // The session user's filter of the employee list, as the key box and bar apply it.
    static QString filtroUsuario();

    // controls, for tests and the camera and fingerprint windows
    nBarra* barra() const { return m_barra; }
    nText* campo(int index) const { return m_text1.value(index); }
    nText* nombre(int index) const { return m_nombre[index]; }
    nCheck* check(int n) const { return m_checks.value(n); }
    nCheck* dia(int i) const { return m_dia[i]; } // sChkDia(0..6), Monday first
    nText* adicional(int index) const { return m_adic.value(index); } // Adic_Text(index)
    nText* datoAdicional(int index) const { return m_nAdic.value(index); } // nAdic(index)
    nText* retardos() const { return m_retardos; } // nText3
    nText* saldoHoras() const { return m_saldo; }  // nText5
    nText* politica() const { return m_politica; } // nText4
    nGrid* gridSemana() const { return m_grid1; }
    nGrid* gridMovimientos() const { return m_grid2; }
    nGrid* gridCredenciales() const { return m_grid3; }
    nGrid* gridProgramacion() const { return m_grid4; }
    nGrid* gridBloqueos() const { return m_grid5; }
    nGrid* gridSaldos() const { return m_grid6; }
    nButton* botonProg(int index) const { return m_prog[index]; }
    nButton* botonGrupos() const { return m_grupoBtn; }
    nTabStrip* tabs(int n) const; // nTabStrip1..3
    nLabel* etiquetaAlta() const { return m_alta; }
    nLabel* enlaceAjustar() const { return m_ajustar; } // nLabel10
    nButton* botonSaldos() const { return m_saldos; }   // nSaldos
    nLabel* etiquetaBaja() const { return m_vigente; }
    nLabel* antiguedad() const { return m_antiguedad; }
    nLabel* etiquetaCcto() const { return m_lblCcto; }
    nLabel* etiquetaDepto() const { return m_lblDepto; }
    nLabel* direccion() const { return m_direccion; }
    QPlainTextEdit* listaGrupos() const { return m_list1; }
    QLabel* foto() const { return m_foto; }
    bool esSupervisor() const { return m_variante == CambioHorario; }

    // The photo taken by the camera, written by the next save.
    QImage m_cDib;
    bool m_bGrabarFotoGrafia = false;

protected:
    enum Variante { Normal, CambioHorario };
    VA_EMPLEADOS(Variante variante, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void construir();
    void construirGenerales(QWidget* pagina);
    void construirAsistencia(QWidget* pagina);
    void construirSemana(QWidget* pagina);
    void construirProgramacion(QWidget* pagina);
    void construirInferior(nTabStrip* strip);
    void construirExtras(QWidget* pagina);
    void construirDatosAdicionales(QWidget* pagina);
    void construirHuella(QWidget* pagina);
    void cargar();
    void CargaAdicionales();
    static void CargaEntidades(nText* lista);
    void ponerMascara(const QString& mascara);
    void habilitaDias(bool dias, bool botones);
    void marcaModificado();
    bool existe() const;
    void llenarGridSaldos();
    QString textoCentroCosto(long cc, long dep) const;

    Variante m_variante = Normal;
    nBarra* m_barra = nullptr;
    QHash<int, nText*> m_text1;
    nText* m_nombre[3] = {};
    QHash<int, nCheck*> m_checks;
    nCheck* m_dia[7] = {};
    QHash<int, nText*> m_adic;
    QHash<int, nText*> m_nAdic;
    QHash<int, nLabel*> m_nombresCat;
    nText* m_retardos = nullptr;
    nText* m_ipsumarhe = nullptr;
    nText* m_politica = nullptr;
    nText* m_saldo = nullptr;
    nTabStrip* m_tabs1 = nullptr;
    nTabStrip* m_tabs2 = nullptr;
    nTabStrip* m_tabs3 = nullptr;
    nFrame* m_frame6 = nullptr;
    nFrame* m_frame8 = nullptr;
    nFrame* m_frLabel = nullptr;
    nGrid* m_grid1 = nullptr;
    nGrid* m_grid2 = nullptr;
    nGrid* m_grid3 = nullptr;
    nGrid* m_grid4 = nullptr;
    nGrid* m_grid5 = nullptr;
    nGrid* m_grid6 = nullptr;
    nButton* m_prog[4] = {};
    nButton* m_grupoBtn = nullptr;
    nButton* m_camara = nullptr;
    nButton* m_saldos = nullptr;
    nLabel* m_ajustar = nullptr;
    nLabel* m_alta = nullptr;
    nLabel* m_vigente = nullptr;
    nLabel* m_antiguedad = nullptr;
    nLabel* m_lblCcto = nullptr;
    nLabel* m_lblDepto = nullptr;
    nLabel* m_lblEmpresa = nullptr;
    nLabel* m_direccion = nullptr;
    QPlainTextEdit* m_list1 = nullptr;
    QLabel* m_foto = nullptr;

    std::unique_ptr<cHorario> m_horario;
    std::unique_ptr<tCacheAgrupadores> m_agrupadores;
    std::unique_ptr<tbEmpleadosAD> m_ad;
    std::unique_ptr<kv::personnel::Empleado> m_registro;
    std::unique_ptr<kv::personnel::EmpleadoLeido> m_leido;

    long m_empleado = 0;
    long m_empleadoAdicional = 0;
    QString m_rutaFotos;
    QString m_turnoPor;
    bool m_retBloqueo = false;
    QString m_retNum;
    bool m_descansoVariable = false;
    QString m_grupos;
    kv::personnel::HuellaDigital* m_huella = nullptr;
    QString m_datosAdicionales;
    QString m_catemp;
    QList<cDescansosEmpleado::Semana> m_semanas;
    QList<cDescansosEmpleado::Movimiento> m_movimientos;
    bool m_leyendo = false;
};
