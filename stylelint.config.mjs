// Stylelint over the page's stylesheets (tools/lint stylelint): stylelint's
// recommended rules, and what they use against the browsers that play the show
// (package.json's `plays`, through tools/browsers.mjs), as caniuse's data has them
// (stylelint-no-unsupported-browser-features). Chrome for Android is judged as the
// desktop Chrome of its version, as browserslist's mobileToDesktop reads it.
import { asDesktopVersions, queries } from './tools/browsers.mjs';

const plays = asDesktopVersions(queries('plays'));

// What one of them lacks, or has in part, that the page uses all the same: caniuse's
// name for it, what the page uses, and what that costs there. What caniuse's data
// does not know, docs/web.md's table of CSS features holds (tools/lint browsers).
export const accepted = [
    {
        feature: 'fullscreen',
        uses: [':fullscreen'],
        costs:
            'nothing: Safari before 16.4 knows only :-webkit-full-screen, and on iOS no element goes full '
            + 'screen, but there the page offers no full screen, whose API it has only prefixed',
    },
    {
        feature: 'intrinsic-width',
        uses: ['max-width: max-content'],
        costs:
            "nothing: what Firefox and Safari lack is stretch and fit-content's forms; max-content they have "
            + '(Firefox 66, Safari 11)',
    },
    {
        feature: 'css-overflow',
        uses: ['overflow: hidden'],
        costs: "nothing: what they lack is overflow's two values and clip; hidden is as old as overflow",
    },
    {
        feature: 'css-clip-path',
        uses: ['clip-path: inset(50%)'],
        costs: "nothing: clip-path's basic shapes on HTML elements they have (Chrome 55, Firefox 54, Safari 9.1)",
    },
    {
        feature: 'css-focus-visible',
        uses: [':focus-visible'],
        costs:
            "the page's own focus ring: Safari before 15.4 (and Firefox before 85, as MDN has it) drop the "
            + 'rule and draw their own ring, for the pointer too',
    },
    {
        feature: 'css-masks',
        uses: ['clip-path: inset(50%)'],
        costs: 'nothing: caniuse counts clip-path among masks, and the page uses no mask',
    },
];

export default {
    extends: ['stylelint-config-recommended'],
    plugins: ['stylelint-no-unsupported-browser-features'],
    rules: {
        'plugin/no-unsupported-browser-features': [
            true,
            {
                browsers: plays,
                ignore: accepted.map(({ feature }) => feature),
                severity: 'error',
            },
        ],
    },
};
