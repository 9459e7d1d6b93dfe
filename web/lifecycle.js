// The page's lifecycle in one value, and every way it moves in one table: what
// the visitor, the host and the program do (events), where the show stands then
// (states), what the page does on the way (its part, done by page.js), and what
// the button and the status line say in each state. Pure: no document, no timer.
import { holdWords } from './loop.js';

// The states:
//   waiting     the show waits to be seen, or for its host's "slide:start"
//   playing     a run under way, from the moment it is asked for to main's return
//   paused      that run, paused by the visitor
//   ended       the run over, not on a loop
//   holding     on a loop, the last run's final screen, held until the next run
//   holdPaused  that hold, paused by the visitor: no next run comes
//   stopped     a host's "slide:stop" ended the show once it had begun
//   failed      the show stopped on an error
// The value also says whether the show has begun (it starts on sight only once),
// whether it plays on a loop, and a note: what the status line adds in some states
// (`started` or `resumed` while playing, `unseen` in a hold that is over, the
// error's words when failed), or null.
export function initialState({ loop }) {
    return { name: 'waiting', begun: false, loop, note: null };
}

// Each row: on this event, from these states, if the value has these fields,
// go to this state with this note, and the page does this (null: nothing).
//    event         from                                                   if                to            note        the page's part
// prettier-ignore
const table = [
    ['seen',       ['waiting', 'failed'],                                 { begun: false }, 'playing',    null,       'startRun'],
    ['hostStart',  ['waiting', 'ended', 'holding', 'holdPaused', 'stopped', 'failed'], {}, 'playing',    null,       'startRun'],
    ['hostStop',   ['*'],                                                 { begun: false }, 'waiting',    null,       'stopAll'],
    ['hostStop',   ['*'],                                                 { begun: true },  'stopped',    null,       'stopAll'],
    ['mainCalled', ['playing'],                                           {},               'playing',    'started',  null],
    ['handedOver', ['playing'],                                           {},               'playing',    null,       null],
    ['press',      ['playing'],                                           {},               'paused',     null,       'pauseRun'],
    ['press',      ['paused'],                                            {},               'playing',    'resumed',  'resumeRun'],
    ['press',      ['ended', 'failed'],                                   {},               'playing',    null,       'startRun'],
    ['press',      ['holding'],                                           {},               'holdPaused', null,       'pauseHold'],
    ['press',      ['holdPaused'],                                        {},               'holding',    null,       'hold'],
    ['runEnded',   ['playing'],                                           { loop: true },   'holding',    null,       'hold'],
    ['runEnded',   ['playing'],                                           { loop: false },  'ended',      null,       null],
    ['holdUnseen', ['holding'],                                           {},               'holding',    'unseen',   null],
    ['nextRun',    ['holding'],                                           {},               'playing',    null,       'startRun'],
    ['failed',     ['*'],                                                 {},               'failed',     'words',    'letGo'],
];

// Where `event` ({ type } and, for `failed`, the error's `words`) takes `state`,
// and what the page does on the way: { state, does }. An event that no row
// takes from there leaves the state as it is, and the page does nothing.
export function next(state, event) {
    const row = table.find(
        ([type, from, fields]) =>
            type === event.type
            && (from.includes('*') || from.includes(state.name))
            && Object.entries(fields).every(([field, value]) => state[field] === value),
    );
    if (!row) return { state, does: null };
    const [, , , name, note, does] = row;
    return {
        state: {
            ...state,
            name,
            begun: state.begun || name === 'playing',
            note: note === 'words' ? event.words : note,
        },
        does,
    };
}

// The button's words, by what pressing it does.
export const controlWords = {
    pause: 'Mettre en pause',
    resume: 'Reprendre',
    replay: 'Rejouer le spectacle',
    retry: 'Réessayer',
};

// The status line's words, all but an error's.
export const statusWords = {
    waiting: "Le spectacle commencera dès qu'il sera en vue.",
    started: "Le spectacle a commencé : dix secondes de silence d'abord.",
    paused: 'Le spectacle est en pause.',
    resumed: 'Le spectacle reprend.',
    ended: 'Le spectacle est terminé.',
    holding: holdWords,
    // After a host's "slide:stop", once the show has begun: only its "slide:start" plays it again.
    stopped: 'Le spectacle recommencera quand sa page le demandera.',
};

// What the visitor reads in `state`: the status line's words (empty for none),
// and what the button offers (a key of controlWords; null where it is hidden).
export function drawing(state) {
    const { name, note } = state;
    if (name === 'playing') {
        return { status: note === null ? '' : statusWords[note], control: 'pause' };
    }
    if (name === 'holding') {
        return { status: note === 'unseen' ? statusWords.waiting : statusWords.holding, control: 'pause' };
    }
    if (name === 'paused' || name === 'holdPaused') return { status: statusWords.paused, control: 'resume' };
    if (name === 'ended') return { status: statusWords.ended, control: 'replay' };
    if (name === 'failed') return { status: note, control: 'retry' };
    if (name === 'stopped') return { status: statusWords.stopped, control: null };
    return { status: statusWords.waiting, control: null };
}
