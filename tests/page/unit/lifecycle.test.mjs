// The page's lifecycle (web/lifecycle.js), from a table of what a visitor, a host
// and the program do one after another: where the show stands then, what the
// page does on the last move, and what the button and the status line say, in
// the words a visitor reads, written here by hand.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { controlWords, drawing, initialState, next } from '../../../web/lifecycle.js';

const waiting = "Le spectacle commencera dès qu'il sera en vue.";
const started = "Le spectacle a commencé : dix secondes de silence d'abord.";
const paused = 'Le spectacle est en pause.';
const resumed = 'Le spectacle reprend.';
const ended = 'Le spectacle est terminé.';
const held = 'Le spectacle reprendra dans dix secondes.';
const stopped = 'Le spectacle recommencera quand sa page le demandera.';
const broken = "Ce navigateur n'a pas pu lancer le programme du spectacle.";

// Plays `events` (types, or events) from the start; returns the state, what the page did last, and what is drawn.
function play(events, loop = false) {
    let state = initialState({ loop });
    let does = null;
    for (const event of events) ({ state, does } = next(state, typeof event === 'string' ? { type: event } : event));
    const { status, control } = drawing(state);
    return { name: state.name, does, status, button: control === null ? null : controlWords[control] };
}

const failure = { type: 'failed', words: broken };
//   what happens, one after another                         loop   state         the page's part  status   button
// prettier-ignore
const cases = [
    [[],                                                      false, 'waiting',    null,        waiting, null],
    [['press'],                                               false, 'waiting',    null,        waiting, null],
    [['hostStop'],                                            false, 'waiting',    'stopAll',   waiting, null],
    [['seen'],                                                false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [['hostStart'],                                           false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', 'mainCalled'],                                  false, 'playing',    null,        started, 'Mettre en pause'],
    [['seen', 'mainCalled', 'handedOver'],                    false, 'playing',    null,        '',      'Mettre en pause'],
    [['seen', 'hostStart'],                                   false, 'playing',    null,        '',      'Mettre en pause'],
    [['seen', 'mainCalled', 'press'],                         false, 'paused',     'pauseRun',  paused,  'Reprendre'],
    [['seen', 'press', 'press'],                              false, 'playing',    'resumeRun', resumed, 'Mettre en pause'],
    [['seen', 'press', 'press', 'handedOver'],                false, 'playing',    null,        '',      'Mettre en pause'],
    [['seen', 'press', 'press', 'press'],                     false, 'paused',     'pauseRun',  paused,  'Reprendre'],
    // A pause, then the host's "slide:start", which changes nothing, then its "slide:stop".
    [['seen', 'press', 'hostStart'],                          false, 'paused',     null,        paused,  'Reprendre'],
    [['seen', 'press', 'hostStart', 'hostStop'],              false, 'stopped',    'stopAll',   stopped, null],
    [['seen', 'press', 'hostStop', 'seen'],                   false, 'stopped',    null,        stopped, null],
    [['seen', 'press', 'hostStop', 'hostStart'],              false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', 'runEnded'],                                    false, 'ended',      null,        ended,   'Rejouer le spectacle'],
    [['seen', 'runEnded', 'press'],                           false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', 'runEnded', 'hostStart'],                       false, 'playing',    'startRun',  '',      'Mettre en pause'],
    // A press that comes as the run ends pauses it, and the run ends after the resume.
    [['seen', 'press', 'runEnded'],                           false, 'paused',     null,        paused,  'Reprendre'],
    [['seen', 'press', 'press', 'runEnded'],                  false, 'ended',      null,        ended,   'Rejouer le spectacle'],
    [['seen', 'runEnded'],                                    true,  'holding',    'hold',      held,    'Mettre en pause'],
    [['seen', 'runEnded', 'holdUnseen'],                      true,  'holding',    null,        waiting, 'Mettre en pause'],
    [['seen', 'runEnded', 'press'],                           true,  'holdPaused', 'pauseHold', paused,  'Reprendre'],
    [['seen', 'runEnded', 'holdUnseen', 'press'],             true,  'holdPaused', 'pauseHold', paused,  'Reprendre'],
    [['seen', 'runEnded', 'press', 'press'],                  true,  'holding',    'hold',      held,    'Mettre en pause'],
    [['seen', 'runEnded', 'press', 'nextRun'],                true,  'holdPaused', null,        paused,  'Reprendre'],
    [['seen', 'runEnded', 'nextRun'],                         true,  'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', 'runEnded', 'press', 'hostStart'],              true,  'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', 'runEnded', 'hostStop'],                        true,  'stopped',    'stopAll',   stopped, null],
    // An error stops the show; before it has begun, it still starts on sight.
    [[failure],                                               false, 'failed',     'letGo',     broken,  'Réessayer'],
    [[failure, 'seen'],                                       false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [[failure, 'hostStop'],                                   false, 'waiting',    'stopAll',   waiting, null],
    [['seen', failure],                                       false, 'failed',     'letGo',     broken,  'Réessayer'],
    [['seen', failure, 'seen'],                               false, 'failed',     null,        broken,  'Réessayer'],
    [['seen', failure, 'press'],                              false, 'playing',    'startRun',  '',      'Mettre en pause'],
    [['seen', failure, 'hostStop'],                           false, 'stopped',    'stopAll',   stopped, null],
];

test('each state draws its words, and each move does its part', () => {
    for (const [events, loop, name, does, status, button] of cases) {
        const how = `${events.map((event) => event.type ?? event).join(', ') || 'nothing'}${loop ? ', on a loop' : ''}`;
        assert.deepEqual(play(events, loop), { name, does, status, button }, how);
    }
});
