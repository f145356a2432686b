#pragma once
// The task administrator: the scheduled tasks of the open company in the tasks file, and the
// page-by-page wizard that adds a backup task, changes a task or deletes one. Report tasks of the
// file are listed, changed through their own pages and deleted; new ones are not offered.
#include "maintenance/ProgramaTareas.h"

#include <QDialog>
#include <array>
#include <functional>

class ctlSeleccion;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;
class QPlainTextEdit;

class UT_TAREAS : public QDialog {
    Q_OBJECT
public:
    explicit UT_TAREAS(QWidget* parent = nullptr);

    // Run when the window closes: the main window's toolbar and the login come back (app/
    // installs it).
    static void setAlCerrar(std::function<void()> f);

    // The folder check of the opening: false, after its warning, when the window is to close.
    bool Activar();
    void CargaLista();

    int pagina() const { return m_pagina; }
    bool modificando() const { return m_modificando; }
    QString carpeta() const { return m_carpeta; }

    // The buttons.
    void Agregar();
    void Modificar();
    void Siguiente();
    void Anterior();
    void Cancelar();
    // Back to the task list from anywhere in the wizard.
    void vuelveALista();
    void Borrar();
    void eligeFrecuencia(int i);
    // The address box's button "Agre&gar" received the focus.
    void AgregaCorreos();
    static bool ValidarEmail(const QString& texto);

    // The folder and the tasks file in it.
    QString archivoTareas() const;

    std::array<nFrame*, 11> frTabs{};
    nLabel* lblCaption = nullptr;
    nLabel* Label3 = nullptr;
    nGrid* nGrid2 = nullptr; // task list
    nButton* cmdCancel = nullptr;
    nButton* cmdAnterior = nullptr;
    nButton* cmdSiguiente = nullptr;
    nButton* cmdBorrar = nullptr;
    // page 1
    nText* nDatabase1 = nullptr; // task name
    nLabel* lblRuta = nullptr;
    nText* ntext1 = nullptr;     // backup folder
    nFrame* frReportes = nullptr;
    nFrame* frFormato = nullptr;
    nText* nText5 = nullptr;     // report kind
    std::array<nCheck*, 3> chkFormato{};
    // page 2
    nButton* nButton2 = nullptr;
    nButton* nButton3 = nullptr;
    std::array<nCheck*, 3> nCheck1{}; // 1 backup, 2 report
    // page 3
    std::array<nCheck*, 7> nChk{};
    std::array<nText*, 6> txtAsistente{};
    // page 5
    nText* txtEmail = nullptr;
    nButton* nButton1 = nullptr;
    nGrid* nGrid1 = nullptr;
    nLabel* Label4 = nullptr;
    // page 6
    nText* txtAsunto = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;
    // page 7
    nLabel* lblTarea = nullptr;
    nLabel* lblPrograma = nullptr;
    nLabel* lblDestino = nullptr;
    // page 8
    nLabel* Label2 = nullptr;
    nLabel* ImgRespaldo = nullptr;
    nLabel* ImgReporte = nullptr;
    // page 9
    ctlSeleccion* ctlSeleccion1 = nullptr;
    // page 10
    nText* nText2 = nullptr;
    std::array<nLabel*, 2> lblOpciones{};
    std::array<nText*, 3> nText4{};
    std::array<nText*, 3> nText3{};
    std::array<nCheck*, 4> Check1{};

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muestra(int pagina);
    void limpiaAsistente();
    void refrescaModificar();
    void llenaDesdeTarea(int fila);
    void llenaReporte(int posicion);
    void preparaOpciones(bool inicia);
    void tomaSeleccion();
    void muestraPagina1(bool reporte);
    // The summary page: the task line, the folder or the recipients (red: a warning).
    void muestraResumen(const QString& tarea, const QString& destino, bool aviso);
    void ajustaConcepto(int i);
    kv::maintenance::ProgramaArmado armaProgramaActual() const;
    void guarda();
    void guardaReporte(bool& ok);
    QString valoresOpciones() const;
    void proponeCarpeta(nText* caja, const QString& clave);
    int filaActual() const;
    long posicionDeFila(int fila) const;
    bool esReporte() const { return m_tipo == 2; }
    void fijaTipo(int tipo) { m_tipo = tipo; }

    QString m_carpeta;
    bool m_modificando = false;
    int m_tipo = 0; // 0 none, 1 backup, 2 report
    int m_pagina = 0;
    bool m_activado = false;
    QString m_opciones, m_orden; // the selection control's texts of the task being edited
    QString m_opcionesLeidas, m_ordenLeido; // the control's own texts right after reading them
    QString m_desglose;                     // the task's breakdown switch
    int m_reporteCargado = 0;               // the report whose options came from the task
    kv::maintenance::ProgramaArmado m_programa;
};
