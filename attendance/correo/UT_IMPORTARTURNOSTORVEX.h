#pragma once
// "Importar horarios" of edition 1: the mail request run with its log and movement grid, the
// manual import of a request workbook, and the lists the requests name (shift codes with their
// default rest days, supervisors with their addresses) and the mailbox settings.
#include "attendance/correo/SolicitudCorreo.h"

#include <QWidget>
#include <functional>

class nButton;
class nGrid;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;
class QPlainTextEdit;

class UT_IMPORTARTURNOSTORVEX : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTARTURNOSTORVEX(QWidget* parent = nullptr);

    // The mailbox run behind "Actualizar" (a screen run); the window shows what it adds to the
    // sink. Tests put a stand-in here.
    static std::function<void(bool sinPantalla, SolicitudCorreo::Salida& salida)> procesarCorreos;

    nTabStrip* nTabStrip1;
    // "Importar horarios"
    QPlainTextEdit* RtxtLog;
    nGrid* nGridMovtos;
    nButton* nButtonActualizar;
    nText* RtxtBox1; // "Archivo de entrada"
    nButton* Command1;
    // "Horarios"
    nGrid* nGrid1;
    nText* txtFecha;
    nButton* nButtonAsignar;
    nButton* nButtonImprimeHorarios;
    nButton* nButtonGuardaHorarios;
    // "Supervisores"
    nGrid* nGrid2;
    nButton* nButtonImprimeSupervisores;
    nButton* nButtonGuardaSupervisores;
    // "Configuración de correo"
    nText* txtServidor;
    nText* cmbSsl;
    nText* txtUsuario;
    nText* txtPuerto;
    nText* txtContrasena;
    nText* txtCopias;
    nText* cmbPruebas;
    nText* txtAutenticador;
    nButton* nButtonGuardaCorreo;
    nNavigation* nNavigation1;

    void cargarHorarios();
    void cargarSupervisores();
    void cargarConfCorreo();
    bool guardarHorarios();    // false when a rest mask is not 7 letters (message shown)
    bool guardarSupervisores();
    bool guardarConfCorreo();
    void imprimirHorarios();
    void imprimirSupervisores();
    void asignarHorarios();    // "Asignar horarios": the shift suggestion report
    bool importar();           // the import button: check, then IMPORTAR
    void actualizar();         // "Actualizar": the mailbox run
    QList<SolicitudCorreo::HorarioCorreo> horarios() const;
    QList<SolicitudCorreo::SupervisorCorreo> supervisores() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void agregaRenglon(const QString& renglon);
    void agregaMovto(const SolicitudCorreo::Movto& m);
    void limpiarSalida();
    bool m_ocupado = false; // a run or import is under way: the window stays open
    long m_filasMovtos = 0;
};
