import { cleanup } from '@testing-library/preact';
import { afterEach } from 'vitest';

// Unmounting also stops the page's timers between tests.
afterEach(() => cleanup());
