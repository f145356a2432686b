#pragma once
// Editing one line of a print format cell by cell: the steps that apply to the line's code, the
// pick lists of codes and options with their search, the checks, and cancel restoring the line.
// The designer window lays its text box over the cell of the current step and forwards to this.
#include "personnel/FormatoCre.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace kv::personnel {

class EditorLineaFormato {
public:
    enum class Paso { Id = 0, Op = 1, Ini = 2, Long = 3, Mascarilla = 4 };
    enum class Tecla { Abajo, Arriba, AvPag, RePag, CtrlInicio, CtrlFin };
    enum class Resultado { Nada, Paso, Rechazo, Completa, Cancelado };

    // `filas` are the grid's lines; its last one is the spare empty line.
    explicit EditorLineaFormato(QList<formato::Linea>& filas);

    // The font dialog, preset with the current font; false or an empty name: no font.
    std::function<bool(formato::Fuente&)> pideFuente;
    // The picture dialog for code 21 or 22 on the edited line; true when accepted.
    std::function<bool(int codigo, formato::Linea&)> dialogoImagen;
    std::function<QString()> carpetaFotos;
    std::function<void(const QString&)> aviso;
    std::function<void()> beep;
    // A line was completed: the window enables saving and refreshes its line counter.
    std::function<void()> lineaCompleta;
    bool puedeModificar = true;

    static const QStringList& listaVariables();

    void inicia(int fila);
    // Inserts an empty line at `fila` and edits it; cancel removes it again.
    void insertaEInicia(int fila);
    void cancela();

    bool editando() const { return m_editando; }
    bool insertando() const { return m_insertar; }
    bool dialogoAbierto() const { return m_dialogo; }
    int fila() const { return m_fila; }
    Paso paso() const { return m_paso; }
    bool numerico() const { return m_paso != Paso::Id && m_paso != Paso::Mascarilla; }
    int longitudMaxima() const;
    const QString& texto() const { return m_texto; }
    // The user typed: the text changes and the list search runs.
    void escribe(const QString& texto);

    bool variablesVisibles() const { return m_verVariables; }
    int seleccionVariable() const { return m_selVariable; }
    bool opcionesVisibles() const { return m_verOpciones; }
    const QStringList& listaOpciones() const { return m_opciones; }
    int seleccionOpcion() const { return m_selOpcion; }

    // A list key; false when it goes to the text box instead.
    bool tecla(Tecla t);
    Resultado clicVariable(int indice);
    Resultado clicOpcion(int indice);

    // Tab/Enter and Shift+Tab.
    Resultado adelante();
    Resultado atras();

private:
    formato::Linea& linea() { return m_filas[m_fila]; }
    void abrePaso(Paso p);
    void llenaOpciones();
    void busca();
    Resultado rechaza();
    Resultado siguiente(int s, int tipo, int codigo);
    Resultado completa();
    void avisa(const QString& t);

    QList<formato::Linea>& m_filas;
    bool m_editando = false, m_insertar = false, m_dialogo = false, m_eco = false;
    int m_fila = -1;
    Paso m_paso = Paso::Id;
    formato::Linea m_guardada;
    QString m_texto;
    bool m_verVariables = false, m_verOpciones = false;
    int m_selVariable = -1, m_selOpcion = -1;
    QStringList m_opciones;
    int m_numOpciones = 0;
};

} // namespace kv::personnel
