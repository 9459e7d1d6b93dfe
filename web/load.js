// Scripts that did not arrive with the page, loaded once more for a second try;
// and, when they fail, what to tell the visitor in plain words.

// A failure to tell the visitor in plain words; the details go to the console.
function loadFailure(file, reason, cause) {
    // eslint-disable-next-line es-x/no-error-cause -- ignored where unknown (Chrome 93, Firefox 91, Safari 15)
    const error = new Error(`${file} could not be loaded: ${reason}`, { cause });
    error.forVisitor = `Le spectacle n'a pas pu être chargé : le fichier ${file} n'est pas arrivé (${reason}).`;
    return error;
}

async function fetchFile(file) {
    // A page opened from disk cannot ask again, and its file is simply not in the folder.
    if (location.protocol === 'file:') throw loadFailure(file, 'absent du dossier de la page');
    let response;
    try {
        response = await fetch(file);
    } catch (error) {
        throw loadFailure(file, 'pas de réponse du réseau', error);
    }
    if (!response.ok) throw loadFailure(file, `erreur ${response.status}`);
    return response;
}

// Loads a script that did not arrive with the page, for a second try.
export function loadScript(file, loaded) {
    if (loaded()) return Promise.resolve();
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = () => (loaded() ? resolve() : reject(loadFailure(file, 'contenu inattendu')));
        // The error event says nothing of why: ask the server again, to name it.
        script.onerror = () => {
            script.remove();
            fetchFile(file).then(() => reject(loadFailure(file, 'contenu illisible')), reject);
        };
        document.head.append(script);
    });
}
